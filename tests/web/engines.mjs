// The browser engines the page's tests drive, behind one small page interface (the part of
// puppeteer's Page the tests use: evaluate, waitForFunction, setViewport/viewport, mouse.click,
// keyboard.press/down/up, touchscreen.tap, tap(selector), $eval, screenshot, title, goto, reload,
// close, on('console' | 'pageerror' | 'requestfailed')).
//
//   chromium  headless Chromium through puppeteer-core (the DevTools protocol); QUOBBLE_CHROMIUM
//             or /usr/bin/chromium
//   firefox   headless Firefox through puppeteer-core over WebDriver BiDi; QUOBBLE_FIREFOX or
//             /usr/bin/firefox-esr
//   webkit    WebKitGTK's MiniBrowser through WebKitWebDriver (W3C WebDriver, plain HTTP), on an
//             X server of the test's own (Xvfb); QUOBBLE_WEBKIT_DRIVER or /usr/bin/WebKitWebDriver,
//             QUOBBLE_MINIBROWSER or the MiniBrowser beside libwebkit2gtk
//
// The engine is QUOBBLE_ENGINE (default chromium). What an engine cannot do is in its `can`, and a
// test that needs it says what it left out (LeftOut) instead of passing quietly.

import {spawn} from 'node:child_process';
import {existsSync, mkdtempSync, readdirSync, rmSync} from 'node:fs';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const ENGINES = ['chromium', 'firefox', 'webkit'];
export const ENGINE = process.env.QUOBBLE_ENGINE || 'chromium';
if (!ENGINES.includes(ENGINE)) throw new Error(`QUOBBLE_ENGINE is "${ENGINE}", not one of ${ENGINES.join(', ')}`);

/// Root may not run a browser's sandbox; everyone else keeps it.
const AS_ROOT = process.getuid?.() === 0;

/// Prints, for the run's log, a part of a test that `engine` cannot run and why.
export function LeftOut(engine, what, why) {
  console.log(`LEFT OUT in ${engine}: ${what} (${why})`);
}

/// Starts `engine` (default QUOBBLE_ENGINE). Resolves to {engine, can, browser, newPage(viewport),
/// close()}: newPage opens a blank page at `viewport` ({width, height, deviceScaleFactor, hasTouch,
/// isMobile}); `browser` is puppeteer's Browser for chromium and firefox.
export async function Launch(engine = ENGINE) {
  if (engine === 'chromium') return LaunchChromium();
  if (engine === 'firefox') return LaunchFirefox();
  return LaunchWebKit();
}

// --- Chromium ------------------------------------------------------------------------------------

async function LaunchChromium() {
  const profile = mkdtempSync(path.join(tmpdir(), 'quobble-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.QUOBBLE_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--headless', ...(AS_ROOT ? ['--no-sandbox'] : []), '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--autoplay-policy=no-user-gesture-required'],
  });
  return {
    engine: 'chromium',
    can: {touch: true, touchOnOpenPage: true, mobileViewport: true, scaleChange: true, offline: true, fromServiceWorker: true, cdp: true},
    browser,
    async newPage(viewport) {
      const page = await browser.newPage();
      if (viewport) await page.setViewport(viewport);
      return page;
    },
    async close() {
      await browser.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

// --- Firefox -------------------------------------------------------------------------------------

/// Firefox cannot be told over BiDi that its pointer is a finger: a page of a touch viewport opens
/// in a second Firefox whose preferences say its only pointer is coarse. Both dispatch touch
/// events for BiDi's touch input (as a desktop with a touch screen does).
async function LaunchFirefox() {
  const profiles = [];
  const Start = async (touch) => {
    const profile = mkdtempSync(path.join(tmpdir(), 'quobble-firefox-'));
    profiles.push(profile);
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.QUOBBLE_FIREFOX || '/usr/bin/firefox-esr',
      headless: true,
      userDataDir: profile,
      extraPrefsFirefox: {
        'media.autoplay.default': 0,  // as Chromium's autoplay policy: sound before a press
        'media.autoplay.blocking_policy': 0,
        'dom.w3c_touch_events.enabled': 1,
        'app.update.enabled': false,
        'browser.shell.checkDefaultBrowser': false,
        ...(touch ? {'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1} : {}),  // coarse, no hover
      },
    });
  };
  const browser = await Start(false);
  let touchBrowser = null;
  return {
    engine: 'firefox',
    can: {touch: true, touchOnOpenPage: false, mobileViewport: false, scaleChange: true, offline: true, fromServiceWorker: false, cdp: false},
    browser,
    async newPage(viewport) {
      if (viewport?.hasTouch && !touchBrowser) touchBrowser = await Start(true);
      const page = await (viewport?.hasTouch ? touchBrowser : browser).newPage();
      if (viewport) await page.setViewport(viewport);
      return page;
    },
    async close() {
      await browser.close();
      if (touchBrowser) await touchBrowser.close();
      for (const p of profiles) rmSync(p, {recursive: true, force: true});
    },
  };
}

// --- WebKit --------------------------------------------------------------------------------------

/// MiniBrowser's window (full screen, without its toolbar) is never narrower than this.
const WEBKIT_MIN_WIDTH = 334;

/// The problems of a page WebDriver classic does not report, gathered by the page itself: Serve
/// writes this into every HTML page it serves to a WebKit run (WEBKIT_HOOK), and each evaluate
/// takes what it gathered since.
export const WEBKIT_HOOK = `<script>
window.__qbProblems = [];
addEventListener('error', (e) => {
  const t = e.target;
  if (t && t !== window && (t.src || t.href)) __qbProblems.push(['requestfailed', t.src || t.href]);
  else __qbProblems.push(['pageerror', e.message + ' (' + e.filename + ':' + e.lineno + ')']);
}, true);
addEventListener('unhandledrejection', (e) => __qbProblems.push(['pageerror', 'unhandled rejection: ' + e.reason + (e.reason && e.reason.stack ? '\\n' + e.reason.stack : '')]));
{ const error = console.error.bind(console);
  console.error = (...a) => { __qbProblems.push(['console', a.map(String).join(' ')]); error(...a); }; }
</script>`;

function FreePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const {port} = s.address();
      s.close(() => resolve(port));
    });
  });
}

function MiniBrowser() {
  if (process.env.QUOBBLE_MINIBROWSER) return process.env.QUOBBLE_MINIBROWSER;
  for (const lib of ['/usr/lib', '/usr/lib64', ...readdirSafe('/usr/lib').map((d) => `/usr/lib/${d}`)]) {
    for (const api of ['webkit2gtk-4.1', 'webkit2gtk-4.0', 'webkitgtk-6.0']) {
      const file = path.join(lib, api, 'MiniBrowser');
      if (existsSync(file)) return file;
    }
  }
  throw new Error('no MiniBrowser (webkit2gtk-driver); set QUOBBLE_MINIBROWSER');
}

function readdirSafe(dir) {
  try {
    return readdirSync(dir).filter((d) => d.includes('-linux-'));
  } catch {
    return [];
  }
}

/// An X server of our own for MiniBrowser: its display number, and how to stop it.
function StartXvfb() {
  return new Promise((resolve, reject) => {
    // Big enough for a full HD page, or a phone's at three device pixels to the CSS pixel.
    const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '3200x3200x24', '-nolisten', 'tcp'],
                    {stdio: ['ignore', 'ignore', 'pipe', 'pipe']});
    let out = '', err = '';
    x.stderr.on('data', (d) => { err += d; });
    x.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve({display: `:${out.trim()}`, stop: () => x.kill()});
    });
    x.once('error', (e) => reject(new Error(`Xvfb: ${e.message}`)));
    x.once('exit', (code) => reject(new Error(`Xvfb ended (${code}): ${err.slice(-300)}`)));
  });
}

/// One WebKitWebDriver per device pixel ratio (GTK takes its scale from the environment, once per
/// process), started when a page first asks for it.
async function StartDriver(display, scale) {
  const port = await FreePort();
  const driver = spawn(process.env.QUOBBLE_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver', [`--port=${port}`],
                       {stdio: ['ignore', 'ignore', 'pipe'],
                        env: {...process.env, DISPLAY: display, GDK_SCALE: String(scale), GDK_BACKEND: 'x11'}});
  let err = '';
  driver.stderr.on('data', (d) => { err = (err + d).slice(-2000); });
  const base = `http://127.0.0.1:${port}`;
  for (let i = 0; ; ++i) {
    try {
      const r = await fetch(`${base}/status`);
      if (r.ok) break;
    } catch {}
    if (driver.exitCode !== null || i > 100) throw new Error(`WebKitWebDriver did not start: ${err}`);
    await new Promise((r) => setTimeout(r, 50));
  }
  return {base, stop: () => driver.kill(), log: () => err};
}

async function Call(base, method, where, body) {
  const r = await fetch(base + where, {method, headers: {'Content-Type': 'application/json; charset=utf-8'},
                                       body: body === undefined ? undefined : JSON.stringify(body)});
  const text = await r.text();
  let answer;
  try {
    answer = JSON.parse(text);
  } catch {
    throw new Error(`WebDriver ${method} ${where}: ${r.status} ${text.slice(0, 300)}`);
  }
  if (!r.ok) {
    const v = answer.value || {};
    throw new Error(`WebDriver ${method} ${where}: ${v.error}: ${v.message}`);
  }
  return answer.value;
}

async function LaunchWebKit() {
  const binary = MiniBrowser();
  const x = await StartXvfb();
  const drivers = new Map();
  const pages = new Set();
  const Driver = async (scale) => {
    if (!drivers.has(scale)) drivers.set(scale, StartDriver(x.display, scale));
    return drivers.get(scale);
  };
  const browser = {
    async newPage(viewport) {
      const page = new WebKitPage(Driver, binary, pages);
      if (viewport) await page.setViewport(viewport);
      return page;
    },
  };
  return {
    engine: 'webkit',
    can: {touch: false, touchOnOpenPage: false, mobileViewport: false, scaleChange: false, offline: false, fromServiceWorker: false, cdp: false,
          minWidth: WEBKIT_MIN_WIDTH},
    browser,
    newPage: (viewport) => browser.newPage(viewport),
    async close() {
      for (const p of [...pages]) await p.close().catch(() => {});
      for (const d of drivers.values()) (await d).stop();
      x.stop();
    },
  };
}

/// puppeteer's key names, as WebDriver's key values.
const WEBDRIVER_KEYS = {Escape: '\uE00C', Enter: '\uE007', Space: ' ', Tab: '\uE004', ArrowLeft: '\uE012',
                        ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Backspace: '\uE003'};
function WebDriverKey(name) {
  if (WEBDRIVER_KEYS[name]) return WEBDRIVER_KEYS[name];
  let m = /^F([1-9]|1[0-2])$/.exec(name);
  if (m) return String.fromCharCode(0xE031 + Number(m[1]) - 1);
  m = /^Key([A-Z])$/.exec(name);
  if (m) return m[1].toLowerCase();
  m = /^Digit([0-9])$/.exec(name);
  if (m) return m[1];
  if ([...name].length === 1) return name;
  throw new Error(`no WebDriver key for "${name}"`);
}

/// A page in MiniBrowser: one WebDriver session (one MiniBrowser), started at the first goto with
/// the viewport's device pixel ratio.
class WebKitPage {
  constructor(Driver, binary, pages) {
    this.Driver = Driver;
    this.binary = binary;
    this.pages = pages;
    this.view = {width: 800, height: 600, deviceScaleFactor: 1};
    this.handlers = {console: [], pageerror: [], requestfailed: []};
    this.session = null;
    this.mouse = {click: (x, y) => this.Pointer('mouse', x, y)};
    this.touchscreen = {tap: () => { throw new Error('WebKit: WebDriver has no touch input here'); }};
    this.keyboard = {
      press: (key) => this.Keys([['keyDown', key], ['keyUp', key]]),
      down: (key) => this.Keys([['keyDown', key]]),
      up: (key) => this.Keys([['keyUp', key]]),
    };
  }

  async Start() {
    const scale = this.view.deviceScaleFactor || 1;
    if (!Number.isInteger(scale)) throw new Error(`WebKit: a device pixel ratio of ${scale} (GTK scales by whole numbers)`);
    this.driver = await this.Driver(scale);
    const s = await Call(this.driver.base, 'POST', '/session', {capabilities: {alwaysMatch: {
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': {binary: this.binary, args: ['--automation', '--full-screen', '--autoplay-policy=allow']},
    }}});
    this.session = `/session/${s.sessionId}`;
    this.scale = scale;
    this.pages.add(this);
    await this.Place();
  }

  S(method, where, body) {
    return Call(this.driver.base, method, this.session + where, body);
  }

  /// The window at the viewport's size; MiniBrowser in full screen shows the page in all of it.
  async Place() {
    const {width, height} = this.view;
    if (width < WEBKIT_MIN_WIDTH) throw new Error(`WebKit: MiniBrowser's window is never narrower than ${WEBKIT_MIN_WIDTH} CSS pixels, not ${width}`);
    await this.S('POST', '/window/rect', {width, height});
    const end = Date.now() + 3000;
    for (;;) {
      const got = await this.S('POST', '/execute/sync', {script: 'return [innerWidth, innerHeight]', args: []});
      if (got[0] === width && got[1] === height) return;
      if (Date.now() > end) throw new Error(`WebKit: the page is ${got.join('x')}, not ${width}x${height}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  on(event, handler) {
    this.handlers[event].push(handler);
    return this;
  }

  Report(problems) {
    for (const [kind, text] of problems || []) {
      const e = kind === 'console' ? {type: () => 'error', text: () => text}
        : kind === 'requestfailed' ? {url: () => text} : {message: text, stack: ''};
      for (const h of this.handlers[kind]) h(e);
    }
  }

  /// Runs `source`, a function's text, on `args` in the page; awaits what it returns.
  async Run(source, args) {
    const script = `return (async () => {
      const value = await (${source}).apply(null, arguments[0]);
      return {value: value === undefined ? null : value, problems: window.__qbProblems ? __qbProblems.splice(0) : []};
    })();`;
    const r = await this.S('POST', '/execute/sync', {script, args: [args]});
    this.Report(r.problems);
    return r.value;
  }

  evaluate(fn, ...args) {
    return this.Run(fn.toString(), args);
  }

  $eval(selector, fn, ...args) {
    return this.Run(`(selector, ...rest) => (${fn.toString()})(document.querySelector(selector), ...rest)`, [selector, ...args]);
  }

  async waitForFunction(fn, {timeout = 30000} = {}, ...args) {
    const end = Date.now() + timeout;
    for (;;) {
      if (await this.evaluate(fn, ...args)) return;
      if (Date.now() > end) throw new Error(`waitForFunction: not within ${timeout} ms: ${fn.toString().slice(0, 120)}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  /// Any left-over problems of the page about to be left.
  async Drain() {
    if (this.session) this.Report(await this.S('POST', '/execute/sync', {script: 'return window.__qbProblems ? __qbProblems.splice(0) : []', args: []}).catch(() => []));
  }

  async goto(url) {
    if (!this.session) await this.Start();
    else await this.Drain();
    await this.S('POST', '/url', {url});
    return {ok: () => true, fromServiceWorker: () => null};
  }

  async reload() {
    await this.Drain();
    await this.S('POST', '/refresh', {});
    return {ok: () => true, fromServiceWorker: () => null};
  }

  viewport() {
    return {...this.view};
  }

  async setViewport(viewport) {
    const scale = viewport.deviceScaleFactor || 1;
    if (viewport.hasTouch) throw new Error('WebKit: WebDriver has no touch input here');
    if (this.session && scale !== this.scale) throw new Error(`WebKit: a page's device pixel ratio is set as its browser starts (${this.scale}), not ${scale}`);
    this.view = {width: viewport.width, height: viewport.height, deviceScaleFactor: scale};
    if (this.session) await this.Place();
  }

  async title() {
    return this.S('GET', '/title');
  }

  async screenshot() {
    return Buffer.from(await this.S('GET', '/screenshot'), 'base64');
  }

  async Pointer(type, x, y) {
    await this.S('POST', '/actions', {actions: [{type: 'pointer', id: type, parameters: {pointerType: type}, actions: [
      {type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0},
      {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}]}]});
  }

  async Keys(steps) {
    await this.S('POST', '/actions', {actions: [{type: 'key', id: 'keyboard',
      actions: steps.map(([type, key]) => ({type, value: WebDriverKey(key)}))}]});
  }

  async tap() {
    throw new Error('WebKit: WebDriver has no touch input here');
  }

  async setOfflineMode() {
    throw new Error('WebKit: WebDriver classic cannot take the page offline');
  }

  async close() {
    if (!this.session) return;
    await this.Drain();
    await this.S('DELETE', '').catch(() => {});
    this.session = null;
    this.pages.delete(this);
  }
}
