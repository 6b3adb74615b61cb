// The page's buttons on a phone: on a table of page sizes every button shows, on the page, and none
// lies over the field (44 CSS pixels at least where the pointer is a finger and the page has room
// for a row of them), and on an emulated phone each tap does what its key does. In the engine of
// QUOBBLE_ENGINE; what it cannot show (WebKit: a touch screen, pages narrower than its window) is
// printed as left out.
//
//   node tests/web/touch_test.mjs [BUILD_WEB_DIR]

import path from 'node:path';
import {Describe, Launch, LeftOut, Serve, WaitFor} from './page_harness.mjs';

const root = path.resolve(process.argv[2] || 'build-web');
const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const PAGES = [
  PHONE,
  {...PHONE, width: 844, height: 390},
  {width: 1000, height: 800, deviceScaleFactor: 1},
  {width: 640, height: 640, deviceScaleFactor: 1},
  {width: 660, height: 650, deviceScaleFactor: 2},
  {width: 1920, height: 1080, deviceScaleFactor: 1},
  {width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
  // Too narrow for seven buttons of 44: they shrink, and stay on the page.
  {width: 280, height: 653, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
  {width: 653, height: 280, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
];
/// The least page side on which a row of seven touch buttons of 44 CSS pixels fits, with its gaps.
const TOUCH_ROW = 7 * 44 + 8 * 6;
const BUTTONS = ['help-button', 'pause-button', 'mute-button', 'status-button', 'language-button', 'back-button',
                 'full-screen'];

async function Open(browser, url, viewport) {
  const page = await browser.newPage(viewport);
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.titleShownMs > 0, {timeout: 20000});
  return page;
}

/// The field's and the visible buttons' rectangles, CSS pixels.
function Rects(page) {
  return page.evaluate((ids) => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return {id: e.id, x: r.left, y: r.top, w: r.width, h: r.height, shown: getComputedStyle(e).display !== 'none'};
    };
    return {field: box(document.getElementById('field')), buttons: ids.map((id) => box(document.getElementById(id)))};
  }, BUTTONS);
}

const Overlap = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

const {server, url} = await Serve(root);
const browser = await Launch();
const {engine, can} = browser;
if (!can.mobileViewport) LeftOut(engine, "a phone's page handling (puppeteer's isMobile)", 'only the size, pixel ratio and touch of a phone are set');
try {
  let tried = 0;
  for (let viewport of PAGES) {
    const where = `${viewport.width}x${viewport.height}`;
    if (viewport.hasTouch && !can.touch) {
      LeftOut(engine, `the ${where} page as a touch page`, 'it cannot stand in for a touch screen; the page is tried with a mouse');
      viewport = {width: viewport.width, height: viewport.height, deviceScaleFactor: viewport.deviceScaleFactor};
    }
    if (viewport.width < (can.minWidth || 0)) {
      LeftOut(engine, `the buttons on the ${where} page`, `its window is never narrower than ${can.minWidth} CSS pixels`);
      continue;
    }
    ++tried;
    const page = await Open(browser, url, viewport);
    if (viewport.hasTouch && !(await page.evaluate(() => matchMedia('(pointer: coarse)').matches))) {
      throw new Error(`${where}: the touch page's pointer is not coarse`);
    }
    const {field, buttons} = await Rects(page);
    for (const b of buttons) {
      if (!b.shown) throw new Error(`${where}: ${b.id} is not shown`);
      if (Overlap(b, field)) throw new Error(`${where}: ${b.id} lies over the field ${JSON.stringify({b, field})}`);
      const inside = b.x >= 0 && b.y >= 0 && b.x + b.w <= viewport.width && b.y + b.h <= viewport.height;
      if (!inside) throw new Error(`${where}: ${b.id} lies off the page ${JSON.stringify(b)}`);
      const least = Math.min(viewport.width, viewport.height) >= TOUCH_ROW ? 44 : 22;
      if (viewport.hasTouch && b.w < least) throw new Error(`${where}: ${b.id} is ${b.w} CSS pixels wide on a touch screen`);
    }
    await page.close();
  }
  console.log(`on ${tried} page sizes every button shows beside the field, none over it`);
  // Each button does what its key does: tapped on a phone, or where the engine has no touch, pressed
  // with the mouse on a desktop page.
  if (!can.touch) LeftOut(engine, 'the buttons tapped on a phone', 'it cannot stand in for a touch screen; they are clicked on a desktop page');
  const page = await Open(browser, url, can.touch ? PHONE : PAGES[2]);
  const {field} = await Rects(page);
  const Activate = async (id) => {
    if (can.touch) return page.tap(`#${id}`);
    const {x, y, w, h} = (await Rects(page)).buttons.find((b) => b.id === id);
    return page.mouse.click(x + w / 2, y + h / 2);
  };
  // The grass button, at canvas (580, 100).
  const grass = [field.x + (580.5 * field.w) / 640, field.y + (100.5 * field.h) / 640];
  await (can.touch ? page.touchscreen.tap(...grass) : page.mouse.click(...grass));
  await WaitFor(page, 'level 1 after a tap on the grass button', (s) => s.level, 5000);
  const steps = [
    ['help-button', 'the help', (s) => s.help],
    ['help-button', 'the help closed', (s) => !s.help],
    ['pause-button', 'the pause', (s) => s.paused],
    ['pause-button', 'the pause ended', (s) => !s.paused && s.running],
    ['mute-button', 'muted', (s) => s.muted],
    ['mute-button', 'sound back', (s) => !s.muted],
    ['status-button', 'the status line hidden', (s) => s.strip === 0],
    ['status-button', 'the status line back', (s) => s.strip > 0],
    ['back-button', 'the title screen', (s) => !s.level],
  ];
  for (const [id, what, test] of steps) {
    await Activate(id);
    await WaitFor(page, `${what} after a ${can.touch ? 'tap' : 'press'} on ${id}`, test, 3000);
  }
  const tip = await page.$eval('#pause-button', (b) => b.title);
  if (!tip.includes('(P)')) throw new Error(`the pause button's tip does not name its key: ${tip}`);
  console.log(`${can.touch ? 'on a phone' : 'on a desktop page'}, help, pause, mute, the status line and the way back did what their keys do`);
  console.log(`touch test passed in ${engine}`);
} finally {
  await browser.close();
  server.close();
}
