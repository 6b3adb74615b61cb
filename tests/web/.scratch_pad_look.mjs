// scratch (not committed): the page played with a stand-in controller, screenshots
import path from 'node:path';
import {Serve, Launch, WaitFor, Sleep, Describe} from './page_harness.mjs';
const out = process.argv[2];
const {server, url} = await Serve(path.resolve('build-web'));
const chromium = await Launch();
try {
  for (const lang of ['en', 'zh-CN']) {
    const page = await chromium.browser.newPage();
    await page.setViewport({width: 1000, height: 800, deviceScaleFactor: 1});
    await page.evaluateOnNewDocument((lang) => { Object.defineProperty(navigator, 'languages', {get: () => [lang]}); }, lang);
    await page.goto(url, {waitUntil: 'load'});
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.titleShownMs > 0, {timeout: 20000});
    await Sleep(500);
    await page.evaluate(() => {
      const pad = {connected: true, mapping: 'standard', axes: [0, 0, 0, 0], buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
      window.testPad = pad;
      Object.defineProperty(Navigator.prototype, 'getGamepads', {value: () => [pad.connected ? pad : null], configurable: true});
      window.dispatchEvent(new Event('gamepadconnected'));
    });
    const press = async (b) => { for (const d of [true, false]) { await page.evaluate((b, d) => { window.testPad.buttons[b].pressed = d; }, b, d); await Sleep(150); } };
    await press(13); await press(13); await Sleep(300);
    await page.screenshot({path: `${out}/${lang}-pad-title-desert.png`});
    await press(0); await WaitFor(page, 'level', (s) => s.level, 5000); await Sleep(600);
    await press(15); await press(15); await press(12);
    await press(0); await Sleep(400);
    await page.screenshot({path: `${out}/${lang}-pad-level-bomb.png`});
    await press(3); await Sleep(400);
    await page.screenshot({path: `${out}/${lang}-pad-help.png`});
    await press(1); await press(9); await Sleep(400);
    await page.screenshot({path: `${out}/${lang}-pad-paused.png`});
    console.log(lang, JSON.stringify((await Describe(page))).slice(0, 300));
    await page.close();
  }
} finally { await chromium.close(); server.close(); }
