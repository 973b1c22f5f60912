// The reward offers on a touch phone, each taken by a finger, each paying exactly what its panel
// showed:
// - the level-up panel: its offer pays twice the crowns (and the collect button the crowns),
//   reaching level 2 brings the shop and doubled-income buttons to the HUD;
// - the doubled-income ladder: its first step starts the countdown in the HUD and a new group's
//   popup then offers and pays double; its second step pays its gems;
// - the coin shop: a pack costs its gems and pays its coins;
// - the welcome-back panel after the page was away ten minutes: its offer pays three times the
//   income of the time away.
// Photographed as web_rewards_*.png in ORVALE_SHOTS.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, ready, phone, widget, widgetShown, shot, until, frames, currency, labelText as text, placeTile, tiles, stackTiles, addCard, setResource, inPage} from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.stop(); });

const bonus = (page) => inPage(page, () => bonusState());
const economy = (page) => inPage(page, () => economyState());
// The number in a shown text ("+8", "1 500", a sprite and "12"); `inParens` takes the one in
// brackets, as on the offer buttons ("得 x2! (8)").
const amountIn = (s, inParens = false) => {
  assert.equal(typeof s, 'string', 'the text is shown');
  const part = inParens ? (s.match(/\(([^)]*)\)/) || [])[1] : s;
  assert.ok(part !== undefined, `no amount in "${s}"`);
  const v = Number(part.replace(/[^0-9.]/g, ''));
  assert.ok(Number.isFinite(v) && /[0-9]/.test(part), `no amount in "${s}"`);
  return v;
};

const REWARD = 'Canvas/Windows/Reward/Card';

// Claims the open reward panel; resolves once `kind` has risen by what the panel showed, which
// it returns. `earning`: what the island may pay by itself meanwhile (a tax collector's houses).
async function claim(page, finger, kind, earning = 0) {
  await widgetShown(page, `${REWARD}/Claim`);
  await page.waitForTimeout(600);
  const shown = amountIn(await text(page, `${REWARD}/Amount`));
  const before = await currency(page, kind);
  await finger.tap(await widget(page, `${REWARD}/Claim`));
  await until(page, ([k, v]) => currency(k) >= v, [kind, before + shown], 8000);
  await page.waitForTimeout(1200);
  const rose = (await currency(page, kind)) - before;
  if (earning === 0) assert.equal(rose, shown, `${kind} rose by the ${shown} shown`);
  else assert.ok(rose >= shown && rose <= shown + earning, `${kind} rose by ${rose} for the ${shown} shown`);
  return shown;
}

// A tile from the test's own card (the only one in the dock), put on `cellIndex`, turned `turns`
// times and accepted.
async function place(page, finger, card, cellIndex, turns = 0) {
  assert.equal(await stackTiles(page), 0);
  assert.equal(await addCard(page, ...card), true);
  await page.waitForTimeout(1200);
  // The dock names its cards by slot: the card is the one shown.
  const slot = await inPage(page, () => [...Array(8).keys()].find((i) =>
    widgetAt(`Canvas/Dock/Content/Card${i}`) !== null));
  assert.notEqual(slot, undefined, 'the card shows in the dock');
  await placeTile(page, finger, `Canvas/Dock/Content/Card${slot}`, cellIndex, turns);
  await page.waitForTimeout(1500);
}

test('on a phone: level-ups, the doubled-income ladder and the coin shop pay what they show', async (t) => {
  const { context, page, errors, finger } = await phone(env);
  try {
    await ready(page);
    const LEVEL = 'Canvas/Windows/LevelUp/Card';
    const LABEL = 'Canvas/HUD/Row/View/Content/Resource0';
    // Set-up: houses enough for two levels (12 and 24), as closed houses groups would bring.
    assert.equal(await setResource(page, 0, 24), 24);
    await page.waitForTimeout(1200);

    await t.test('the level-up offer pays twice the crowns the panel shows', async () => {
      await finger.tap(await widgetShown(page, LABEL));
      await widgetShown(page, `${LEVEL}/Offer/Free`);  // the offer button's set-up second is over
      await page.waitForTimeout(300);
      const crowns = amountIn(await text(page, `${LEVEL}/Reward`));
      const offered = amountIn(await text(page, `${LEVEL}/Offer`), true);
      assert.equal(crowns, 4, 'level 0 to 1 pays 4 crowns');
      assert.equal(offered, 2 * crowns);
      await shot(page, 'web_rewards_1_levelup.png');
      await finger.tap(await widget(page, `${LEVEL}/Offer`));
      assert.equal(await claim(page, finger, 'crowns'), offered);
    });

    await t.test('collecting level 2 pays its crowns and brings the shop and ladder buttons', async () => {
      assert.equal(await widget(page, 'Canvas/HUD/Left/X2'), null);
      assert.equal(await widget(page, 'Canvas/HUD/Right/Shop'), null);
      await finger.tap(await widgetShown(page, LABEL));
      await widgetShown(page, `${LEVEL}/Collect`);
      await page.waitForTimeout(1300);
      const crowns = amountIn(await text(page, `${LEVEL}/Reward`));
      assert.equal(crowns, 6, 'level 1 to 2 pays 6 crowns');
      const before = await currency(page, 'crowns');
      await finger.tap(await widget(page, `${LEVEL}/Collect`));
      await until(page, (v) => currency('crowns') >= v, before + crowns, 8000);
      await page.waitForTimeout(1200);
      assert.equal(await currency(page, 'crowns'), before + crowns);
      assert.ok(await widgetShown(page, 'Canvas/HUD/Left/X2'));
      assert.ok(await widget(page, 'Canvas/HUD/Right/Shop'));
    });

    await t.test('the ladder: an hour of doubled income counting down, then its gems', async () => {
      const LADDER = 'Canvas/Windows/X2/Card';
      assert.equal((await bonus(page)).multiplier, 1);
      await finger.tap(await widget(page, 'Canvas/HUD/Left/X2'));
      await widgetShown(page, `${LADDER}/Step0/Button/Free`);  // its turn has come
      await page.waitForTimeout(300);
      await shot(page, 'web_rewards_2_ladder.png');
      await finger.tap(await widget(page, `${LADDER}/Step0/Button`));
      await widgetShown(page, `${REWARD}/Claim`);
      await page.waitForTimeout(600);
      assert.equal(await text(page, `${REWARD}/Amount`), '+1h');
      await finger.tap(await widget(page, `${REWARD}/Claim`));
      await page.waitForTimeout(2500);
      let b = await bonus(page);
      assert.equal(b.multiplier, 2);
      assert.equal(b.level, 1);
      assert.ok(b.secondsLeft > 3500 && b.secondsLeft < 3600, JSON.stringify(b));
      assert.match(b.hudTimer, /^00:59:\d\d$/);
      await shot(page, 'web_rewards_3_ladder_step1.png');

      // The next step, a second after the claim: gems.
      await widgetShown(page, `${LADDER}/Step1/Button/Free`);
      await finger.tap(await widget(page, `${LADDER}/Step1/Button`));
      assert.equal(await claim(page, finger, 'gems'), 15);
      await finger.tap(await widgetShown(page, `${LADDER}/Close`));
      await page.waitForTimeout(1500);
      assert.equal((await bonus(page)).level, 2);
      const first = await text(page, 'Canvas/HUD/Left/X2Income/Timer');
      assert.match(first, /^00:59:\d\d$/);
      await until(page, (f) => label('Canvas/HUD/Left/X2Income/Timer').plain < f, first, 5000);  // the HUD counts down
    });

    await t.test('while the bonus runs a new group offers and pays double', async () => {
      // A houses tile turned onto the castle's houses closes a group of 2.
      await place(page, finger, [0, 0], 1226, 3);
      const popup = await widgetShown(page, 'CoinPopupCanvas/CoinPopup');
      const shown = amountIn(await text(page, 'CoinPopupCanvas/CoinPopup'));
      assert.equal(shown, 4, 'twice the group size');
      await shot(page, 'web_rewards_4_double_popup.png');
      const before = await currency(page, 'coins');
      await finger.tap(popup);
      await until(page, (v) => coins() >= v, before + shown, 8000);
      await page.waitForTimeout(1200);
      assert.equal(await currency(page, 'coins'), before + shown);
    });

    await t.test('a coin pack costs the gems and pays the coins its row shows', async () => {
      const SHOP = 'Canvas/Windows/Shop/Card';
      await finger.tap(await widget(page, 'Canvas/HUD/Right/Shop'));
      await widgetShown(page, `${SHOP}/Pack0/Buy`);
      await page.waitForTimeout(1000);
      const value = amountIn(await text(page, `${SHOP}/Pack0/Value`));
      const price = amountIn(await text(page, `${SHOP}/Pack0/Buy`));
      const gems = await currency(page, 'gems');
      assert.ok(value > 0 && price > 0 && gems >= price, JSON.stringify({ value, price, gems }));
      await shot(page, 'web_rewards_5_coin_shop.png');
      await finger.tap(await widget(page, `${SHOP}/Pack0/Buy`));
      await widgetShown(page, `${REWARD}/Claim`);
      assert.equal(await currency(page, 'gems'), gems - price, 'the price in gems is taken');
      await shot(page, 'web_rewards_6_coins_reward.png');
      assert.equal(await claim(page, finger, 'coins'), value, 'the reward is the pack shown');
    });
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('on a phone: back after ten minutes, the welcome offer pays three times the time away', async () => {
  const { context, page, errors, finger } = await phone(env);
  try {
    await ready(page);
    // An island that earns while away: a houses tile turned to close a group with the castle (away,
    // only closed groups pay), and a tax collector that collects houses.
    await place(page, finger, [0, 0], 1226, 3);
    await place(page, finger, [12, 0], 1276);
    assert.equal(await tiles(page), 2);
    assert.equal((await economy(page)).builded_tax_collectors, 1);

    // The tab is put away (the game saves); the phone comes back to it ten minutes later.
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await frames(page, 2);
    await context.addInitScript(() => {
      const real = Date.now;
      Date.now = () => real() + 600 * 1000;
    });
    await page.reload();
    await ready(page);
    const WELCOME = 'Canvas/WelcomePanel/Card';
    await widgetShown(page, `${WELCOME}/Offer/Free`, 20000);  // the offer button's set-up second is over
    await page.waitForTimeout(300);
    const e = await economy(page);
    assert.equal(e.welcomeShown, true, JSON.stringify(e));
    assert.ok(e.secondsAway >= 600 && e.secondsAway < 700, JSON.stringify(e));
    assert.ok(e.coinsPerMin > 0, JSON.stringify(e));
    const coins = await currency(page, 'coins');
    const earned = amountIn(await text(page, `${WELCOME}/Amount/Text`));
    assert.equal(earned, e.coinsPerMin * Math.floor(e.secondsAway / 60), 'the income of the whole minutes away');
    const room = Math.max(0, Math.min(earned, e.coins_max - coins));
    const offered = amountIn(await text(page, `${WELCOME}/Offer`), true);
    // Three times what fitted under the cap when the panel opened; the closed group has paid a
    // few coins since (every 3 s), so the room left now may be a little less.
    const fit = offered / 3;
    assert.ok(Number.isInteger(fit) && fit >= room && fit <= room + 8, `${offered} offered for ${room} of room`);
    await shot(page, 'web_rewards_7_welcome.png');

    await finger.tap(await widget(page, `${WELCOME}/Offer`));
    await widgetShown(page, `${REWARD}/Claim`);
    await shot(page, 'web_rewards_8_welcome_reward.png');
    assert.equal(await claim(page, finger, 'coins', 8), offered);  // the closed houses group pays on
    assert.equal((await economy(page)).welcomeShown, false);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
