// Screenshots of the page for a person to look at: a phone upright and sideways, a desktop page.
// In Chromium only (a phone as its DevTools protocol emulates one, at fractional pixel ratios).
//   node tests/web/look.mjs build-web OUTDIR [LANGUAGE, e.g. zh-CN]
import path from 'node:path';
import {Serve, Launch, WaitFor, Sleep, EnterLevelOne, Describe} from './page_harness.mjs';

const [root, out, language] = process.argv.slice(2);
const {server, url} = await Serve(path.resolve(root));
const chromium = await Launch('chromium');
const browser = chromium.browser;
try {
  const sizes = [
    {name: 'phone-upright', width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
    {name: 'phone-sideways', width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
    {name: 'desktop', width: 1000, height: 800, deviceScaleFactor: 1},
    {name: 'square', width: 640, height: 640, deviceScaleFactor: 1},
    {name: 'laptop', width: 1280, height: 720, deviceScaleFactor: 1.25},
  ];
  for (const size of sizes) {
    const page = await browser.newPage();
    await page.setViewport(size);
    if (language) {
      await page.evaluateOnNewDocument((tag) => {
        Object.defineProperty(navigator, 'languages', {get: () => [tag]});
      }, language);
    }
    await page.goto(url, {waitUntil: 'load'});
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.titleShownMs > 0, {timeout: 20000});
    await WaitFor(page, 'the title screen', (s) => s.objects.length >= 4, 10000);
    await Sleep(500);
    await page.screenshot({path: `${out}/${language || 'en'}-${size.name}-title.png`});
    await EnterLevelOne(page);
    await Sleep(1500);
    await page.screenshot({path: `${out}/${language || 'en'}-${size.name}-level.png`});
    await page.click('#help-button');
    await WaitFor(page, 'the help', (s) => s.help, 3000);
    await Sleep(300);
    await page.screenshot({path: `${out}/${language || 'en'}-${size.name}-help.png`});
    console.log(size.name, JSON.stringify(await Describe(page)).slice(0, 120));
    await page.close();
  }
} finally {
  await chromium.close();
  server.close();
}
