// The page played in headless Chromium: it loads without console errors, the title screen shows,
// a press on the grass button enters level 1, a press on open floor drops a bomb that bursts, and
// Escape goes back to the title screen.
//
//   node tests/web/page_test.mjs [BUILD_WEB_DIR] [--shots PREFIX]
//
// --shots saves PREFIX-title.png and PREFIX-level.png (the level as the bomb bursts).
//
// The page is served from BUILD_WEB_DIR (default build-web) by a server of its own on 127.0.0.1.
// What the game shows is read through the page's test hook, quobble_describe (template names of
// the objects, whether a level is in play); the presses are real mouse presses on the field.

import {createServer} from 'node:http';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const args = process.argv.slice(2);
const shotAt = args.indexOf('--shots');
const shots = shotAt >= 0 ? args.splice(shotAt, 2)[1] : null;
const root = path.resolve(args[0] || 'build-web');
const chromium = process.env.QUOBBLE_CHROMIUM || '/usr/bin/chromium';

// The page's viewport, CSS pixels: the field scales by 1.25 into it, with bars left and right.
const VIEW_W = 1000, VIEW_H = 800;
const FIELD = 640;
const BUTTON_GRASS = '动画物体_草地模式';
const BOMB = '动画物体_炸弹';
const SPARK = '动画物体_火花';

const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm'};

function Serve() {
  const server = createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = readFileSync(file);
      res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'});
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

/// Page coordinates of field pixel (x, y): the field letterboxed into the viewport.
function OnPage(x, y) {
  const scale = Math.min(VIEW_W / FIELD, VIEW_H / FIELD);
  return [(VIEW_W - FIELD * scale) / 2 + (x + 0.5) * scale, (VIEW_H - FIELD * scale) / 2 + (y + 0.5) * scale];
}

async function Describe(page) {
  return page.evaluate(() => JSON.parse(UTF8ToString(Module._quobble_describe())));
}

/// Waits until `test` holds for the page's description; fails with `what` after `ms`.
async function WaitFor(page, what, test, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const state = await Describe(page);
    if (test(state)) return state;
    if (Date.now() > end) throw new Error(`${what}: not within ${ms} ms; the page shows ${JSON.stringify(state)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function Press(page, x, y) {
  const [px, py] = OnPage(x, y);
  await page.mouse.click(px, py);
}

const server = await Serve();
const profile = mkdtempSync(path.join(tmpdir(), 'quobble-chromium-'));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--autoplay-policy=no-user-gesture-required'],
});
const problems = [];
let failed = false;
try {
  const page = await browser.newPage();
  await page.setViewport({width: VIEW_W, height: VIEW_H});
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}\n${e.stack}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
  const url = `http://127.0.0.1:${server.address().port}/`;
  await page.goto(url, {waitUntil: 'load'});

  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.titleShownMs > 0, {timeout: 20000});
  const titleMs = await page.evaluate(() => Module.titleShownMs);
  const title = await page.title();
  if (!title.startsWith('Quobble')) throw new Error(`the page's title is "${title}"`);
  const atTitle = await WaitFor(page, 'the title screen', (s) => !s.level && s.objects.includes(BUTTON_GRASS), 5000);
  console.log(`title screen after ${titleMs.toFixed(0)} ms, ${atTitle.objects.length} objects, title "${title}"`);
  if (shots) writeFileSync(`${shots}-title.png`, await page.screenshot({type: 'png'}));

  await Press(page, 580, 100);  // the grass button: 40 by 40 at (560, 80)
  await WaitFor(page, 'level 1 after the grass button', (s) => s.level && !s.objects.includes(BUTTON_GRASS), 5000);
  console.log('level 1 entered');

  // Open floor: press along the field until a bomb stands (walls and covers take none).
  let bombs = 0;
  for (let y = 30; y < FIELD && bombs === 0; y += 40) {
    for (let x = 30; x < FIELD && bombs === 0; x += 40) {
      await Press(page, x, y);
      await new Promise((r) => setTimeout(r, 30));
      bombs = (await Describe(page)).objects.filter((n) => n === BOMB).length;
    }
  }
  if (bombs === 0) throw new Error('no press on the level placed a bomb');
  await WaitFor(page, 'the bomb bursting', (s) => s.objects.includes(SPARK), 8000);
  await new Promise((r) => setTimeout(r, 250));  // the fireball grown and drawn
  if (shots) writeFileSync(`${shots}-level.png`, await page.screenshot({type: 'png'}));
  await WaitFor(page, 'the bomb gone', (s) => !s.objects.includes(BOMB), 3000);
  console.log('a bomb dropped and burst');

  await page.keyboard.press('Escape');
  await WaitFor(page, 'the title screen after Escape', (s) => !s.level && s.objects.includes(BUTTON_GRASS), 5000);
  console.log('Escape returned to the title screen');
} catch (error) {
  failed = true;
  console.error(`FAIL: ${error.message}`);
} finally {
  await browser.close();
  server.close();
  rmSync(profile, {recursive: true, force: true});
}
if (problems.length > 0) {
  failed = true;
  for (const p of problems) console.error(`FAIL: ${p}`);
}
console.log(failed ? 'web page test FAILED' : 'web page test passed');
process.exit(failed ? 1 : 0);
