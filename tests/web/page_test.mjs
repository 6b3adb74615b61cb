// The page played in headless Chromium: it loads without console errors, the title screen shows,
// a press on the grass button enters level 1, a press on open floor drops a bomb that bursts, and
// Escape goes back to the title screen.
//
//   node tests/web/page_test.mjs [BUILD_WEB_DIR] [--shots PREFIX]
//
// BUILD_WEB_DIR defaults to build-web. --shots saves PREFIX-title.png and PREFIX-level.png (the
// level as the bomb bursts). The presses are real mouse presses on the field.

import {writeFileSync} from 'node:fs';
import path from 'node:path';
import {BOMB, BUTTON_GRASS, Describe, EnterLevelOne, FIELD, Launch, OpenGame, Press, Serve, SPARK, Sleep,
        WaitFor} from './page_harness.mjs';

const args = process.argv.slice(2);
const shotAt = args.indexOf('--shots');
const shots = shotAt >= 0 ? args.splice(shotAt, 2)[1] : null;
const {server, url} = await Serve(path.resolve(args[0] || 'build-web'));
const chromium = await Launch();
const problems = [];
let failed = false;
try {
  const {page, titleMs} = await OpenGame(chromium.browser, url, (page) => {
    page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}\n${e.stack}`));
    page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
  });
  const title = await page.title();
  if (!title.startsWith('Quobble')) throw new Error(`the page's title is "${title}"`);
  const atTitle = await WaitFor(page, 'the title screen', (s) => !s.level && s.objects.includes(BUTTON_GRASS), 5000);
  console.log(`title screen after ${titleMs.toFixed(0)} ms, ${atTitle.objects.length} objects, title "${title}"`);
  if (shots) writeFileSync(`${shots}-title.png`, await page.screenshot({type: 'png'}));

  await EnterLevelOne(page);
  console.log('level 1 entered');

  // Open floor: press along the field until a bomb stands (walls and covers take none).
  let bombs = 0;
  for (let y = 30; y < FIELD && bombs === 0; y += 40) {
    for (let x = 30; x < FIELD && bombs === 0; x += 40) {
      await Press(page, x, y);
      await Sleep(30);
      bombs = (await Describe(page)).objects.filter((n) => n === BOMB).length;
    }
  }
  if (bombs === 0) throw new Error('no press on the level placed a bomb');
  await WaitFor(page, 'the bomb bursting', (s) => s.objects.includes(SPARK), 8000);
  await Sleep(250);  // the fireball grown and drawn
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
  await chromium.close();
  server.close();
}
if (problems.length > 0) {
  failed = true;
  for (const p of problems) console.error(`FAIL: ${p}`);
}
console.log(failed ? 'web page test FAILED' : 'web page test passed');
process.exit(failed ? 1 : 0);
