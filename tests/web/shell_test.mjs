// The page's shell around the field: the keyboard alone (the field has it from the start, Tab
// walks the title screen's highlight and then the buttons, with a ring to see), what the buttons
// show (the language button, the toggles' aria-pressed and the mute button's picture, nothing lit
// by the last tap), the full-screen button only where the page can go full screen, the stage
// inside a phone's safe area, the head an installed iPhone page reads, and sound unlocked inside
// the player's own event.
//
//   node tests/web/shell_test.mjs [BUILD_WEB_DIR]

import path from 'node:path';
import {Describe, Launch, Serve, Sleep, WaitFor} from './page_harness.mjs';

const root = path.resolve(process.argv[2] || 'build-web');
const DESKTOP = {width: 1000, height: 800, deviceScaleFactor: 1};
const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
/// The buttons in the page's order, which is the order Tab reaches them in.
const BUTTONS = ['help-button', 'pause-button', 'mute-button', 'status-button', 'language-button', 'back-button',
                 'full-screen'];
/// The red of the crossed-out speaker's cross (the overlay's badge has it too).
const CROSS = '#ee4036';

/// A fresh page at `viewport`, `before` run in it ahead of the page's own scripts, once the title
/// screen shows.
async function Open(browser, url, viewport, before) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  if (before) await page.evaluateOnNewDocument(before);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.titleShownMs > 0, {timeout: 20000});
  await WaitFor(page, 'the title screen', (s) => s.objects.length >= 4, 10000);
  page.errors = errors;
  return page;
}

function Check(ok, what) {
  if (!ok) throw new Error(what);
}

const Focused = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

async function Key(page, key) {
  await page.keyboard.press(key);
  await Sleep(80);
}

/// The button `id` as the page shows it: shown, aria-pressed, its name, its picture, its ring.
function Button(page, id) {
  return page.evaluate((id) => {
    const b = document.getElementById(id);
    if (!b) return null;
    const style = getComputedStyle(b);
    return {shown: style.display !== 'none', pressed: b.getAttribute('aria-pressed'), name: b.getAttribute('aria-label'),
            picture: b.querySelector('svg').innerHTML, opacity: Number(style.opacity),
            ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2 ? style.outlineColor : null,
            rect: b.getBoundingClientRect().toJSON()};
  }, id);
}

async function Shown(page) {
  return page.evaluate(() => [...document.querySelectorAll('.page-button')]
    .filter((b) => getComputedStyle(b).display !== 'none').map((b) => b.id));
}

const Overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

const {server, url} = await Serve(root);
const chromium = await Launch();
const browser = chromium.browser;
try {
  // --- the keyboard alone, on a desktop page --------------------------------------------------------
  {
    const page = await Open(browser, url, DESKTOP);
    Check(await Focused(page) === 'field', `the field has not the keyboard when the page opens: ${await Focused(page)}`);
    await Key(page, 'ArrowRight');  // no click before: the first key shows the highlight on grass
    Check((await Describe(page)).highlight === 0, `ArrowRight with no click: highlight ${(await Describe(page)).highlight}`);
    await Key(page, 'ArrowRight');
    Check((await Describe(page)).highlight === 1, 'a second ArrowRight moves the highlight to desert');
    // Tab walks on to the help label, the last item, and then leaves the field for the buttons.
    for (const want of [2, 3, 4]) {
      await Key(page, 'Tab');
      Check((await Describe(page)).highlight === want, `Tab: highlight ${(await Describe(page)).highlight}, not ${want}`);
      Check(await Focused(page) === 'field', 'Tab left the field before the last item');
    }
    for (const id of BUTTONS) {
      await Key(page, 'Tab');
      Check(await Focused(page) === id, `Tab reached ${await Focused(page)} where ${id} comes`);
      const b = await Button(page, id);
      Check(b.ring !== null, `${id} has the keyboard but shows no ring`);
      Check(b.opacity === 1, `${id} has the keyboard but is not lit (${b.opacity})`);
    }
    Check((await Describe(page)).highlight === -1, 'the highlight stayed on the field while a button had the keyboard');
    // Back: Shift+Tab from the first button reaches the field again.
    const ShiftTab = async () => {
      await page.keyboard.down('Shift');
      await Key(page, 'Tab');
      await page.keyboard.up('Shift');
    };
    for (let i = 0; i < BUTTONS.length - 1; ++i) await ShiftTab();
    Check(await Focused(page) === 'help-button', `Shift+Tab walked back to ${await Focused(page)}`);
    await ShiftTab();
    Check(await Focused(page) === 'field', `Shift+Tab from the first button went to ${await Focused(page)}`);
    console.log('the field has the keyboard at once; Tab walks the highlight, then the seven buttons with a ring, and back');

    // A button with the keyboard takes Return and Space; the arrows go back to the field.
    await page.focus('#mute-button');
    await Key(page, 'Enter');
    await WaitFor(page, 'muted by Return on the mute button', (s) => s.muted, 3000);
    Check(await Focused(page) === 'mute-button', 'Return on a button took the keyboard away from it');
    Check((await Describe(page)).highlight === -1, 'Return on a button moved the highlight too');
    await Key(page, ' ');
    await WaitFor(page, 'sound back by Space on the mute button', (s) => !s.muted, 3000);
    await Key(page, 'ArrowDown');
    Check(await Focused(page) === 'field', 'an arrow on a button left the keyboard there');
    Check((await Describe(page)).highlight === 0, 'an arrow on a button did not show the highlight');
    // A press by the mouse gives the keyboard back to the field (a button keeps no ring).
    await page.click('#status-button');
    await Sleep(100);
    Check(await Focused(page) === 'field', `a click on a button left the keyboard on ${await Focused(page)}`);
    Check((await Button(page, 'status-button')).pressed === 'false', 'the status button after a click');
    await page.click('#status-button');

    // --- the toggles show what they switch ------------------------------------------------------
    const mute = await Button(page, 'mute-button');
    Check(mute.pressed === 'false' && !mute.picture.includes(CROSS), `the mute button, sound on: ${JSON.stringify(mute)}`);
    await Key(page, 'm');
    await WaitFor(page, 'muted by M', (s) => s.muted, 3000);
    await Sleep(100);
    const muted = await Button(page, 'mute-button');
    Check(muted.pressed === 'true' && muted.picture.includes(CROSS), `the mute button after M: ${JSON.stringify(muted)}`);
    await page.click('#mute-button');
    await WaitFor(page, 'sound back by a click', (s) => !s.muted, 3000);
    await Sleep(100);
    const back = await Button(page, 'mute-button');
    Check(back.pressed === 'false' && back.picture === mute.picture, 'the mute button after a click: not as before');
    Check((await Button(page, 'status-button')).pressed === 'true', 'the status button is not pressed while the line shows');
    await Key(page, 'h');
    await Sleep(100);
    Check((await Button(page, 'status-button')).pressed === 'false', 'the status button stays pressed after H');
    await Key(page, 'h');
    for (const id of ['help-button', 'language-button', 'back-button', 'full-screen']) {
      Check((await Button(page, id)).pressed === null, `${id} switches nothing but says aria-pressed`);
    }
    // The pause button in a level: Return on grass, then P.
    await page.focus('#field');
    await Key(page, 'Enter');
    await WaitFor(page, 'level 1 by Return on grass', (s) => s.level, 5000);
    Check((await Button(page, 'pause-button')).pressed === 'false', 'the pause button pressed on a running level');
    await Key(page, 'p');
    await WaitFor(page, 'the pause', (s) => s.paused, 3000);
    await Sleep(100);
    Check((await Button(page, 'pause-button')).pressed === 'true', 'the pause button not pressed on a paused level');
    await Key(page, 'p');
    // In a level Tab goes straight to the buttons.
    await Key(page, 'Tab');
    Check(await Focused(page) === 'help-button', `Tab in a level reached ${await Focused(page)}`);
    console.log('the mute, status and pause buttons say aria-pressed as M, H, P and clicks switch them; muted shows the cross');

    // --- the language button ----------------------------------------------------------------------
    const before = await Describe(page);
    await page.click('#language-button');
    const other = before.language === 'en' ? 'zh-CN' : 'en';
    await WaitFor(page, 'the other language after the language button', (s) => s.language === other, 3000);
    Check(await page.evaluate(() => document.documentElement.lang) === other, 'the page\'s lang does not follow the language');
    const name = (await Button(page, 'back-button')).name;
    Check(other === 'zh-CN' ? /主界面/.test(name) : /title screen/.test(name), `the back button's name in ${other}: ${name}`);
    Check((await Describe(page)).level, 'the language button left the level');
    await page.click('#language-button');
    await WaitFor(page, 'the language back', (s) => s.language === before.language, 3000);
    console.log(`the language button switches the texts (${before.language} to ${other} and back) and the page's lang`);

    // --- the head -------------------------------------------------------------------------------------
    const head = await page.evaluate(() => {
      const meta = (name) => { const m = document.querySelector(`meta[name="${name}"]`); return m && m.content; };
      const icon = document.querySelector('link[rel="apple-touch-icon"]');
      return {viewport: meta('viewport'), description: meta('description'), apple: meta('apple-mobile-web-app-capable'),
              mobile: meta('mobile-web-app-capable'), bar: meta('apple-mobile-web-app-status-bar-style'),
              icon: icon && icon.href, sizes: icon && icon.getAttribute('sizes')};
    });
    Check(!/user-scalable\s*=\s*no|maximum-scale/.test(head.viewport), `the page forbids zooming: ${head.viewport}`);
    Check(/viewport-fit\s*=\s*cover/.test(head.viewport), `the page does not reach under the notch: ${head.viewport}`);
    Check(head.description && head.description.length > 40, 'no description of the page');
    Check(head.apple === 'yes' && head.mobile === 'yes' && head.bar, `an installed page keeps the browser's frame: ${JSON.stringify(head)}`);
    const iconSize = await page.evaluate((src) => new Promise((resolve) => {
      const img = new Image();
      img.onload = () => resolve([img.naturalWidth, img.naturalHeight]);
      img.onerror = () => resolve(null);
      img.src = src;
    }), head.icon);
    Check(head.sizes === '180x180' && iconSize && iconSize.join('x') === '180x180', `the iPhone's icon: ${head.sizes} ${iconSize}`);
    console.log('the head: zoom allowed, viewport-fit=cover, a description, the iPhone home-screen tags and a 180x180 icon');
    Check(page.errors.length === 0, `page errors: ${page.errors.join('; ')}`);
    await page.close();
  }

  // --- the full-screen button where the page can go full screen, and only there -------------------
  for (const can of [false, true]) {
    const faked = await Open(browser, url, DESKTOP,
                             `Object.defineProperty(Document.prototype, 'fullscreenEnabled', {get: () => ${can}});`);
    const shown = await Shown(faked);
    const want = can ? BUTTONS : BUTTONS.filter((id) => id !== 'full-screen');
    Check(JSON.stringify(shown) === JSON.stringify(want), `fullscreenEnabled ${can}: the page shows ${shown}`);
    const field = await faked.evaluate(() => document.getElementById('field').getBoundingClientRect().toJSON());
    for (const id of shown) Check(!Overlap((await Button(faked, id)).rect, field), `${id} over the field`);
    await faked.close();
  }
  console.log('the full-screen button shows where fullscreenEnabled says so and not elsewhere');

  // --- a phone: its safe area, no lit button after a tap, sound unlocked in the tap ----------------
  {
    // Every sound the page starts, with the event it starts inside (none: outside any).
    const page = await Open(browser, url, PHONE, () => {
      window.startedIn = [];
      const start = AudioBufferSourceNode.prototype.start;
      AudioBufferSourceNode.prototype.start = function(...args) {
        window.startedIn.push(window.event ? window.event.type : 'none');
        return start.apply(this, args);
      };
    });
    const field = await page.evaluate(() => document.getElementById('field').getBoundingClientRect().toJSON());
    await page.touchscreen.tap(field.x + field.width / 2, field.y + field.height * 0.9);  // open floor on the title
    await Sleep(200);
    const started = await page.evaluate(() => window.startedIn);
    Check(started.length > 0 && ['touchend', 'pointerup', 'click'].includes(started[0]),
          `the first tap started no sound inside its own event: ${started}`);
    Check(await page.evaluate(() => Module.audioState()) === 'running', 'the sound does not run after the first tap');
    console.log(`the first tap started the sound inside its ${started[0]}, as WebKit asks`);

    // A tap leaves nothing lit: the help button, tapped twice (the help opens and closes), looks as
    // the back button, never tapped.
    await page.tap('#help-button');
    await WaitFor(page, 'the help by a tap', (s) => s.help, 3000);
    await page.tap('#help-button');
    await WaitFor(page, 'the help closed by a tap', (s) => !s.help, 3000);
    const tapped = await Button(page, 'help-button'), untouched = await Button(page, 'back-button');
    Check(tapped.opacity === untouched.opacity && tapped.ring === null,
          `the help button looks switched on after a tap: ${tapped.opacity} against ${untouched.opacity}, ring ${tapped.ring}`);
    console.log('a tapped button looks as an untouched one afterwards');

    // The notch and the home bar (faked: the insets as the page reads them), then the address bar
    // going away with no resize of the window (the visual viewport alone).
    const Layout = () => page.evaluate((ids) => ({
      field: document.getElementById('field').getBoundingClientRect().toJSON(),
      buttons: ids.map((id) => document.getElementById(id)).filter((b) => b && getComputedStyle(b).display !== 'none')
        .map((b) => b.getBoundingClientRect().toJSON()),
    }), BUTTONS);
    const Inside = async (top, bottom, what) => {
      const {field, buttons} = await Layout();
      Check(buttons.length === BUTTONS.length, `${what}: ${buttons.length} buttons shown`);
      for (const r of [field, ...buttons]) {
        Check(r.y >= top - 0.5 && r.y + r.height <= PHONE.height - bottom + 0.5, `${what}: ${JSON.stringify(r)} under the insets`);
      }
      // Upright the buttons take the bar below: the field stands in the middle of what is left.
      const middle = (top + PHONE.height - bottom) / 2;
      Check(Math.abs(field.y + field.height / 2 - middle) <= 1, `${what}: the field's middle at ${field.y + field.height / 2}, not ${middle}`);
      const bar = (field.y + field.height + PHONE.height - bottom) / 2;  // the middle of the bar below
      for (const b of buttons) {
        Check(Math.abs(b.y + b.height / 2 - bar) <= 1, `${what}: a button's middle at ${b.y + b.height / 2}, not the bar's ${bar}`);
        Check(!Overlap(b, field), `${what}: a button over the field`);
        Check(b.width >= 44, `${what}: a button ${b.width} wide`);
      }
      return {field, buttons};
    };
    const plain = await Inside(0, 0, 'no insets');
    await page.evaluate(() => {
      document.documentElement.style.setProperty('--safe-top', '47px');
      document.documentElement.style.setProperty('--safe-bottom', '34px');
      dispatchEvent(new Event('resize'));
    });
    await Sleep(300);
    const notched = await Inside(47, 34, 'a notch of 47 and a home bar of 34');
    Check(notched.buttons[0].y < plain.buttons[0].y, 'the buttons did not move up off the home bar');
    await page.evaluate(() => {
      document.documentElement.style.setProperty('--safe-bottom', '120px');
      window.visualViewport.dispatchEvent(new Event('resize'));
    });
    await Sleep(300);
    await Inside(47, 120, 'the visible page 86 pixels shorter');
    console.log('the field and the buttons keep inside the safe area, and follow the visual viewport');
    Check(page.errors.length === 0, `page errors: ${page.errors.join('; ')}`);
    await page.close();
  }
  console.log('shell test passed');
} finally {
  await chromium.close();
  server.close();
}
