// The page on emulated phones (upright 390x844 and 320x568, touch), in English and Chinese: the
// smallest text the page drew over the field in each screen (the title, the first level's hint,
// the status line, the pause notice, every page of the help), as the game reports it and as the
// browser was asked to draw it, is 12 CSS pixels or more; the help shows every one of the page's
// buttons with its picture; the pause notice says tap.
//
//   node tests/web/phone_test.mjs [BUILD_WEB_DIR]

import path from 'node:path';
import {Launch, Serve, WaitFor, Sleep} from './page_harness.mjs';

const root = path.resolve(process.argv[2] || 'build-web');
const PHONES = [
  {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
  {width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
];
const LEAST_CSS = 12;

async function Open(browser, url, viewport, language) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument((tag) => {
    Object.defineProperty(navigator, 'languages', {get: () => [tag]});
    // Every text drawn on a canvas: its size in CSS pixels (the font's size through the canvas's
    // scale, over the density), the browser's own record of what the page drew.
    window.quobbleTexts = [];
    const fill = CanvasRenderingContext2D.prototype.fillText;
    CanvasRenderingContext2D.prototype.fillText = function(text, x, y, ...rest) {
      const px = parseFloat(/(\d+(?:\.\d+)?)px/.exec(this.font)[1]);
      window.quobbleTexts.push({text: String(text), css: px * Math.abs(this.getTransform().d) / devicePixelRatio});
      return fill.call(this, text, x, y, ...rest);
    };
  }, language);
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.titleShownMs > 0, {timeout: 20000});
  return page;
}

/// The texts drawn since last asked.
const Drawn = (page) => page.evaluate(() => window.quobbleTexts.splice(0));

/// Checks the screen `what` drew texts, none under LEAST_CSS, as the browser drew them and as the
/// game's hook says; returns the texts.
async function Check(page, where, what, state) {
  const texts = await Drawn(page);
  if (texts.length === 0) throw new Error(`${where} ${what}: no text was drawn`);
  const least = texts.reduce((a, t) => (t.css < a.css ? t : a));
  if (least.css < LEAST_CSS) throw new Error(`${where} ${what}: "${least.text}" drawn at ${least.css} CSS px`);
  if (!(state.leastText >= LEAST_CSS)) throw new Error(`${where} ${what}: the game reports ${state.leastText} CSS px`);
  console.log(`${where} ${what}: smallest text ${least.css.toFixed(2)} CSS px ("${least.text.slice(0, 30)}")`);
  return texts;
}

const {server, url} = await Serve(root);
const chromium = await Launch();
try {
  for (const viewport of PHONES) {
    for (const language of ['en', 'zh-CN']) {
      const where = `${viewport.width}x${viewport.height} ${language}`;
      const page = await Open(chromium.browser, url, viewport, language);
      let state = await WaitFor(page, 'the title screen drawn', (s) => s.objects.length >= 4 && s.leastText > 0, 10000);
      await Sleep(300);  // the built-in font arrives and the overlay is drawn again in it
      await Drawn(page);
      await page.evaluate(() => window.dispatchEvent(new Event('resize')));  // draws the overlay again
      state = await WaitFor(page, 'the title redrawn', (s) => s.leastText > 0, 3000);
      await Sleep(200);
      await Check(page, where, 'title', state);

      const field = await page.$eval('#field', (e) => { const r = e.getBoundingClientRect(); return {x: r.left, y: r.top, w: r.width}; });
      await page.touchscreen.tap(field.x + 580.5 * field.w / 640, field.y + 100.5 * field.w / 640);
      state = await WaitFor(page, 'level 1 with its hint', (s) => s.level && s.strip > 0, 5000);
      await Sleep(300);
      await Check(page, where, 'hint', state);
      await Sleep(6500);  // the hint gives way to the figures
      await Check(page, where, 'status line', await WaitFor(page, 'the status line', (s) => s.strip > 0, 1000));

      await page.tap('#pause-button');
      state = await WaitFor(page, 'the pause', (s) => s.paused, 3000);
      await Sleep(200);
      const notice = await Check(page, where, 'pause notice', state);
      const tap = language === 'en' ? 'Tap to resume' : '点按继续';
      if (!notice.some((t) => t.text === tap)) throw new Error(`${where}: the pause notice does not say "${tap}"`);
      await page.tap('#pause-button');
      await WaitFor(page, 'the pause ended', (s) => !s.paused, 3000);

      await page.tap('#help-button');
      state = await WaitFor(page, 'the help', (s) => s.help && s.helpPages > 0, 3000);
      let pictures = 0;
      for (let p = 0; p < state.helpPages; ++p) {
        await Sleep(300);  // the buttons' pictures are drawn once the browser has made them
        state = await WaitFor(page, `help page ${p + 1}`, (s) => s.helpPage === p, 3000);
        await Check(page, where, `help page ${p + 1}/${state.helpPages}`, state);
        pictures += state.helpPictures;
        // A tap on the help turns its page; on the last one it closes it.
        await page.touchscreen.tap(viewport.width / 2, viewport.height / 3);
      }
      await WaitFor(page, 'the help closed by a tap on its last page', (s) => !s.help, 3000);
      const buttons = await page.$$eval('.page-button', (list) => list.length);
      if (pictures !== buttons) throw new Error(`${where}: the help showed ${pictures} of the page's ${buttons} buttons`);
      console.log(`${where}: the help showed all ${buttons} buttons`);
      await page.close();
    }
  }
  console.log('phone test passed');
} finally {
  await chromium.close();
  server.close();
}
