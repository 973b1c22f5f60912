// A new player on a touch phone: a first visit (empty storage, no ?tutorial=done) opens the
// tutorial, and a finger does what each step asks: the OK button, the shop and its free pack, two
// cards placed on the cells the hand shows, three turns, the coins of the first closed group. Each
// tap moves the tutorial on by exactly one step (the turns of step 8 are counted), the last OK ends
// it and reveals the HUD. Later, with the coins at the cap and a second pack bought, a refused
// popup tap opens the bank tutorial, whose three taps buy a bank for the price its button shows. Walked at 390x844 and at
// 1080x1920 (540x960 CSS pixels at 2x); every step is photographed in device pixels as
// web_tutorial_*.png in ORVALE_SHOTS.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { start, ready, phone, widget, widgetShown, cell, shots, until, coins, labelText as text, stackTiles, addCoins, inPage} from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.stop(); });

const tutorial = (page) => inPage(page, () => tutorialState());
const economy = (page) => inPage(page, () => economyState());
const amountIn = (s) => Number(String(s).replace(/[^0-9.]/g, ''));

// In the phone's own pixels (780x1688, 1080x1920), as the player sees them.
const shot = (page, name) => page.screenshot({ path: path.join(shots, name), scale: 'device' });

const OK = 'Canvas/Tutorial/TextBox/OK';
const POPUP = 'CoinPopupCanvas/CoinPopup';

// The first-run tutorial as a player walks it: on step `on`, tap `tap` (a widget path or a board
// cell); then the tutorial stands at `next` with `turns` turns counted on step 8.
const walk = [
  { on: 0, tap: OK, next: 1 },
  { on: 1, tap: 'Canvas/Dock/Content/AddTiles', next: 2 },
  { on: 2, tap: 'Canvas/AddCardsPanel/Sheet/List/PageBasic/Content/Basic0/Main', next: 3 },
  { on: 3, tap: 'Canvas/Dock/Content/Card0', next: 4 },
  { on: 4, tap: { cell: 1225 }, next: 5 },
  { on: 5, tap: 'Canvas/BuildButtons/Accept', next: 6 },
  { on: 6, tap: 'Canvas/Dock/Content/Card0', next: 7 },
  { on: 7, tap: { cell: 1175 }, next: 8 },
  { on: 8, tap: 'Canvas/BuildButtons/Right', next: 8, turns: 1 },
  { on: 8, tap: 'Canvas/BuildButtons/Right', next: 8, turns: 2 },
  { on: 8, tap: 'Canvas/BuildButtons/Right', next: 9, turns: 3 },
  { on: 9, tap: 'Canvas/BuildButtons/Accept', next: 10 },
  { on: 10, tap: OK, next: 11 },
  { on: 11, tap: POPUP, next: 12 },
  { on: 12, tap: OK, next: 'done' },
];

const sizes = [
  { name: '390x844', viewport: { width: 390, height: 844 } },
  { name: '1080x1920', viewport: { width: 540, height: 960 } },
];

// Where a step's control is, once it shows; it must lie on the screen.
async function target(page, tap, viewport) {
  const at = typeof tap === 'string' ? await widgetShown(page, tap) : await cell(page, tap.cell);
  assert.ok(at, `nothing to tap for ${JSON.stringify(tap)}`);
  assert.ok(at.x > 0 && at.x < viewport.width && at.y > 0 && at.y < viewport.height,
    `${JSON.stringify(tap)} is off the screen at ${at.x},${at.y}`);
  return at;
}

for (const size of sizes) {
  test(`a new game on a ${size.name} phone: the tutorial walked by taps, then the bank tutorial`, async () => {
    const { context, page, errors, finger } = await phone(env, '', size.viewport);
    const name = (what) => `web_tutorial_${size.name}_${what}.png`;
    try {
      await until(page, () => tutorialState() !== null, null, 60000);
      await ready(page);
      await page.waitForTimeout(1000);
      let t = await tutorial(page);
      assert.equal(t.running, true, 'a first visit starts in the tutorial');
      assert.equal(t.tutNr, 0);
      assert.equal(t.layerShown, true);
      assert.equal(await widget(page, 'Canvas/HUD/Left/Quests'), null, 'the quest button waits for the end');

      // A control of a later step does nothing on step 0.
      await finger.tap(await target(page, 'Canvas/Dock/Content/AddTiles', size.viewport));
      await page.waitForTimeout(800);
      assert.equal((await tutorial(page)).tutNr, 0);
      assert.equal(await widget(page, 'Canvas/AddCardsPanel/Sheet/List/PageBasic/Content/Basic0/Main'), null);

      let collected = null;
      for (const s of walk) {
        t = await tutorial(page);
        assert.equal(t.tutNr, s.on, `on step ${s.on}`);
        assert.ok(t.text.length > 0, `step ${s.on} says what to do`);
        if (!s.turns || s.turns === 1) await shot(page, name(`step${String(s.on).padStart(2, '0')}`));
        if (s.tap === POPUP) collected = { amount: amountIn(await text(page, POPUP)), before: await coins(page) };
        await finger.tap(await target(page, s.tap, size.viewport));
        const want = s.next === 'done' ? { running: false } : { tutNr: s.next, tutNr8_nr: s.turns ?? t.tutNr8_nr };
        await until(page, (w) => {
          const now = tutorialState();
          return Object.entries(w).every(([k, v]) => now[k] === v);
        }, want, 5000).catch(async () => {
          assert.fail(`after the tap on step ${s.on}: ${JSON.stringify(await tutorial(page))}, wanted ${JSON.stringify(want)}`);
        });
        // Let the step's animation (glide, turn, panel) end before the next finger comes.
        await page.waitForTimeout(s.turns ? 700 : 1300);
      }

      // The end: the layer is gone, the HUD and the quest button are there, the coins came.
      t = await tutorial(page);
      assert.equal(t.initTutorialDone, 1);
      assert.equal(t.layerShown, false);
      assert.ok(await widget(page, 'Canvas/HUD/Left/Quests'), 'the quest button is there');
      assert.ok(collected.amount > 0);
      await until(page, (c) => coins() >= c.before + c.amount, collected, 5000);
      assert.equal(await coins(page), collected.before + collected.amount, 'the popup paid what it showed');
      await page.waitForTimeout(1000);
      await shot(page, name('done'));

      // The bank tutorial: a second houses pack bought by taps, the coins at the cap, and a tap on
      // the popup that the full store refuses.
      await finger.tap(await target(page, 'Canvas/Dock/Content/AddTiles', size.viewport));
      await page.waitForTimeout(1200);
      await finger.tap(await target(page, 'Canvas/AddCardsPanel/Sheet/List/PageBasic/Content/Basic0/Main', size.viewport));
      await page.waitForTimeout(1500);
      const cap = (await economy(page)).coins_max;
      assert.equal(await addCoins(page, cap - await coins(page)), cap);
      await page.waitForTimeout(3500);  // the popup's next cycle
      await finger.tap(await target(page, POPUP, size.viewport));
      await until(page, () => tutorialState().bankTutorialDone === 0,
        null, 3000);
      const bank = [
        { tap: 'Canvas/Dock/Content/AddTiles', next: 1 },
        { tap: 'Canvas/AddCardsPanel/Sheet/List/TabSpecial', next: 2 },
        { tap: 'Canvas/AddCardsPanel/Sheet/List/PageSpecial/Content/Special13/Main', next: 'done' },
      ];
      let bankPrice = 0;
      let stackBefore = 0;
      for (const [i, s] of bank.entries()) {
        await page.waitForTimeout(1000);
        if (s.next === 'done') {
          bankPrice = amountIn(await text(page, `${s.tap}/Price`));
          stackBefore = await stackTiles(page);
          assert.ok(bankPrice > 0 && bankPrice <= cap, `the bank's price ${bankPrice}`);
        }
        t = await tutorial(page);
        assert.equal(t.bankTutNr, i);
        assert.equal(t.layerShown, true);
        await shot(page, name(`bank${i}`));
        await finger.tap(await target(page, s.tap, size.viewport));
        const want = s.next === 'done' ? { bankTutorialDone: 1 } : { bankTutNr: s.next };
        await until(page, (w) => {
          const now = tutorialState();
          return Object.entries(w).every(([k, v]) => now[k] === v);
        }, want, 3000);
      }
      assert.equal(await coins(page), cap - bankPrice, 'the bank cost what its button showed');
      assert.equal(await stackTiles(page), stackBefore + 1, 'the bank is in the dock');
      assert.equal((await tutorial(page)).layerShown, false);
      await page.waitForTimeout(1500);
      await shot(page, name('bank_done'));
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}
