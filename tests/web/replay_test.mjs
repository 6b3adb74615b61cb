// The same game on the page: every stored recorded game (tests/replays/*.rec, as tools/replay and
// test_replay play them on the desktop) replayed in a headless browser (QUOBBLE_ENGINE) on the page's own build of
// the game and canvas (build-web-cmake/replay-web, made by the web preset: `scripts/web`), and every state
// hash on the way and at the end must match. A copy of one game with one hash altered must be
// reported as differing there: the comparison is real.
//
//   node tests/web/replay_test.mjs [REPLAY_WEB_DIR] [REPLAY_DIR]

import {readdirSync, readFileSync} from 'node:fs';
import path from 'node:path';
import {Launch, Serve} from './page_harness.mjs';

const args = process.argv.slice(2);
const root = path.resolve(args[0] || 'build-web-cmake/replay-web');
const replays = path.resolve(args[1] || 'tests/replays');
const games = readdirSync(replays).filter((name) => name.endsWith('.rec')).sort();

const {server, url} = await Serve(root);
const browser = await Launch();
const problems = [];
try {
  if (games.length === 0) throw new Error(`no recorded games in ${replays}`);
  const page = await browser.newPage();
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.ready, {timeout: 60000});
  const Play = (text) => page.evaluate((text) => {
    const size = Module.lengthBytesUTF8(text) + 1;
    const at = Module._malloc(size);
    Module.stringToUTF8(text, at, size);
    const answer = Module.UTF8ToString(Module._quobble_replay(at));
    Module._free(at);
    return JSON.parse(answer);
  }, text);

  for (const name of games) {
    const r = await Play(readFileSync(path.join(replays, name), 'utf8'));
    if (r.error) {
      problems.push(`${name}: not read: ${r.error}`);
    } else if (!r.matched) {
      problems.push(`${name}: DIFFERS from ${r.firstMismatchMs} ms on: expected ${r.expected}, got ${r.got}`);
    } else if (r.hashes < 2) {
      problems.push(`${name}: only ${r.hashes} hash to compare`);
    } else {
      console.log(`${name}: ${r.hashes} hashes match on the page's build, ${r.endMs} ms, end ${r.endHash}, ${r.messages} messages`);
    }
  }

  // The first check of the first game altered: the page's build must find it, at its time.
  const text = readFileSync(path.join(replays, games[0]), 'utf8');
  const check = /^check (\d+) ([0-9a-f]{16})$/m.exec(text);
  if (check) {
    const other = (BigInt(`0x${check[2]}`) ^ 1n).toString(16).padStart(16, '0');
    const r = await Play(text.replace(check[0], `check ${check[1]} ${other}`));
    if (r.matched || r.firstMismatchMs !== Number(check[1])) {
      problems.push(`an altered hash at ${check[1]} ms in ${games[0]} was not found: ${JSON.stringify(r)}`);
    } else {
      console.log(`an altered hash in ${games[0]} is found at ${r.firstMismatchMs} ms`);
    }
  } else {
    problems.push(`${games[0]} has no check line to alter`);
  }
  const broken = await Play('quobble-recording 1\nseed 1\nlevel 1\nfrobnicate 10\nend 20\n');
  if (!broken.error) problems.push(`a line the recording does not know was read: ${JSON.stringify(broken)}`);
} catch (error) {
  problems.push(error.message);
} finally {
  await browser.close();
  server.close();
}
for (const p of problems) console.error(`FAIL: ${p}`);
console.log(problems.length ? `replay test FAILED in ${browser.engine}` : `replay test passed in ${browser.engine}: ${games.length} stored games`);
process.exit(problems.length ? 1 : 0);
