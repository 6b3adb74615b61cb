// The page as an app, in the engine of QUOBBLE_ENGINE: Chromium finds it installable (the DevTools
// protocol's Page.getInstallabilityErrors returns none) and reads its manifest without a complaint
// (elsewhere the test reads the manifest itself), each icon it names is a picture of the size it
// says; the service worker keeps this build's files under the build's version; with the network cut
// off (the server stopped, and the page offline where the engine can say so) a reload still reaches
// the title screen and a level, from the service worker; and a new build put up shows at the next
// load and replaces the old one's cache, so that it too plays offline.
//
//   node tests/web/app_test.mjs [BUILD_WEB_DIR]
//
// The test serves a copy of BUILD_WEB_DIR; its "new build" is that copy with another version
// written into index.html and the service worker.

import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {BUTTON_GRASS, EnterLevelOne, Launch, LeftOut, OpenGame, Serve, WaitFor} from './page_harness.mjs';

const args = process.argv.slice(2);
const site = mkdtempSync(path.join(tmpdir(), 'quobble-site-'));
cpSync(path.resolve(args[0] || 'build-web'), site, {recursive: true});
let served = await Serve(site);
const port = new URL(served.url).port;
const browser = await Launch();
const {engine, can} = browser;
const problems = [];

/// The cache names the page's origin holds, and how many files each keeps.
async function Caches(page) {
  return page.evaluate(async () => {
    const out = {};
    for (const name of await caches.keys()) out[name] = (await (await caches.open(name)).keys()).length;
    return out;
  });
}

/// Waits until the origin holds exactly the one cache of `version`, with `files` files in it.
async function WaitForCache(page, version, files, what) {
  const want = JSON.stringify({[`quobble-${version}`]: files});
  const end = Date.now() + 30000;
  for (let got = ''; ; await new Promise((r) => setTimeout(r, 100))) {
    got = JSON.stringify(await Caches(page));
    if (got === want) return;
    if (Date.now() > end) throw new Error(`${what}: the caches are ${got}, not ${want}`);
  }
}

/// With the server stopped and the page offline, a reload reaches the title screen and a level.
async function PlayOffline(page, version) {
  await served.Cut();
  if (can.offline) await page.setOfflineMode(true);
  const response = await page.reload({waitUntil: 'load'});
  if (can.fromServiceWorker && (!response || !response.fromServiceWorker())) throw new Error('offline, the page did not come from the service worker');
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.titleShownMs > 0, {timeout: 20000});
  if (!(await page.evaluate(() => navigator.serviceWorker.controller !== null))) throw new Error('offline, the service worker does not control the page');
  const shown = await page.evaluate(() => QUOBBLE_VERSION);
  if (shown !== version) throw new Error(`offline, the page is build ${shown}, not ${version}`);
  await WaitFor(page, 'the title screen offline', (s) => !s.level && s.objects.includes(BUTTON_GRASS), 5000);
  await EnterLevelOne(page);
  if (can.offline) await page.setOfflineMode(false);
}

try {
  const {page} = await OpenGame(browser, served.url, (page) => {
    page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  });
  const version = await page.evaluate(() => QUOBBLE_VERSION);
  if (!/^[0-9a-f]{16}$/.test(version)) throw new Error(`the page's version is "${version}"`);
  const kept = /const FILES = \[(.*)\];/.exec(readFileSync(path.join(site, 'service_worker.js'), 'utf8'));
  const files = kept ? kept[1].split(',').length : 0;
  for (const name of ['index.html', `quobble.js?v=${version}`, `quobble.wasm?v=${version}`, 'manifest.webmanifest']) {
    if (!kept || !kept[1].includes(`'${name}'`)) throw new Error(`the service worker does not keep ${name}: ${kept && kept[1]}`);
  }
  await WaitForCache(page, version, files, 'after the first load');
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 10000});
  console.log(`the service worker keeps the ${files} files of build ${version}`);

  // Installable, as Chromium judges it, from a manifest it reads without a complaint.
  let parsed;
  if (can.cdp) {
    const cdp = await page.target().createCDPSession();
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    if (installabilityErrors.length > 0) throw new Error(`not installable: ${JSON.stringify(installabilityErrors)}`);
    const manifest = await cdp.send('Page.getAppManifest');
    if (manifest.errors.length > 0) throw new Error(`the manifest: ${JSON.stringify(manifest.errors)}`);
    parsed = JSON.parse(manifest.data);
  } else {
    LeftOut(engine, "the browser's own verdict on installing the page", 'only the DevTools protocol asks it; the manifest the page links is read here instead');
    parsed = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const response = await fetch(link.href);
      return {type: response.headers.get('Content-Type'), ...(await response.json())};
    });
    if (parsed.type !== 'application/manifest+json') throw new Error(`the manifest comes as ${parsed.type}`);
  }
  const expect = {name: 'Quobble', short_name: 'Quobble', display: 'standalone', orientation: 'any'};
  for (const [key, value] of Object.entries(expect)) {
    if (parsed[key] !== value) throw new Error(`the manifest's ${key} is ${JSON.stringify(parsed[key])}, not "${value}"`);
  }
  if (!parsed.theme_color || !parsed.background_color) throw new Error('the manifest has no theme or background colour');
  // Every icon the manifest and the page name, loaded: its picture is the size it says.
  const icons = parsed.icons.map((i) => ({href: i.src, sizes: i.sizes, purpose: i.purpose}));
  icons.push(...await page.evaluate(() => [...document.querySelectorAll('link[rel~=icon]')]
    .map((l) => ({href: l.getAttribute('href'), sizes: l.getAttribute('sizes'), purpose: 'favicon'}))));
  for (const want of [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable'], ['16x16', 'favicon'], ['32x32', 'favicon']]) {
    if (!icons.some((i) => i.sizes === want[0] && i.purpose === want[1])) throw new Error(`no ${want[1]} icon of ${want[0]}`);
  }
  for (const icon of icons) {
    const size = await page.evaluate((href) => new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
      image.onerror = () => resolve('unreadable');
      image.src = href;
    }), icon.href);
    if (size !== icon.sizes) throw new Error(`the icon ${icon.href} is ${size}, not ${icon.sizes}`);
  }
  console.log(`${can.cdp ? 'installable: no errors' : 'the manifest as it should be'}; ${icons.length} icons of the sizes they say`);
  if (!can.offline) LeftOut(engine, 'the page told it is offline', 'its WebDriver cannot say so; the server is stopped, which cuts the network all the same');
  if (!can.fromServiceWorker) LeftOut(engine, "the browser's word that the reload came from the service worker", 'it cannot say; the worker must control the reloaded page, with the server stopped');

  await PlayOffline(page, version);
  console.log('with the network cut off, a reload reached the title screen and level 1');

  // A new build put up: the next load shows it, its worker takes over and clears the old cache.
  const next = [...version].reverse().join('') === version ? 'fedcba9876543210' : [...version].reverse().join('');
  for (const name of ['index.html', 'service_worker.js']) {
    const file = path.join(site, name);
    writeFileSync(file, readFileSync(file, 'utf8').replaceAll(version, next));
  }
  served = await Serve(site, Number(port));  // the same origin: the worker's own
  await page.reload({waitUntil: 'load'});
  const shown = await page.evaluate(() => QUOBBLE_VERSION);
  if (shown !== next) throw new Error(`the next load after a new build shows build ${shown}, not ${next}`);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.titleShownMs > 0, {timeout: 20000});
  await WaitForCache(page, next, files, 'after the new build');
  console.log(`the next load showed the new build, and its cache (${next}) replaced the old`);
  await PlayOffline(page, next);
  console.log('the new build played offline');
} catch (error) {
  problems.push(error.message);
} finally {
  await browser.close();
  await served.Cut();
  rmSync(site, {recursive: true, force: true});
}
for (const p of problems) console.error(`FAIL: ${p}`);
console.log(problems.length ? `app test FAILED in ${engine}` : `app test passed in ${engine}`);
process.exit(problems.length ? 1 : 0);
