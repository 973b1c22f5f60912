// Earning on a touch phone, with fingers: a closed group's popup pays past the coin cap once and
// is then refused with the cap message; a bank bought in the shop and placed on the board lets a
// waiting popup pay; a tax collector bought and placed makes the houses pay by themselves every
// cycle. Balances are set only as the starting point (a player who has earned that much); every
// change after that comes from taps, and each is checked against the amount the popup showed.
// Photographed as web_earning_*.png in ORVALE_SHOTS.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  start, ready, phone, widget, widgetShown, cell, shot, until, frames, play, coins, label as text, setBalance, placeTile,
  collect as collectPopup, tiles, stackTiles, shopOpen, buildable, addCard
} from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.stop(); });

// The page starts in the browser's language (English here); the Chinese text is checked natively.
const CAP_TEXT = 'Too many coins: build banks to collect more';
const SHOP = 'Canvas/AddCardsPanel/Sheet/List';


// The coin counter's two numbers as shown ("29/150" after the coin icon).
async function counter(page) {
  const t = await text(page, 'Canvas/HUD/Top/Coins/Text');
  const m = /([\d.]+)\s*\/\s*([\d.]+)/.exec(t?.plain ?? '');
  assert.ok(m, `coin counter reads ${JSON.stringify(t)}`);
  return { coins: Number(m[1]), cap: Number(m[2]) };
}

// Coin popup `i` on the page (CSS pixels), with its state.
async function popup(page, i = 0) {
  const p = (await play(page)).coinPopups[i];
  const r = await page.evaluate(() => { const b = Module.canvas.getBoundingClientRect(); return { x: b.left, y: b.top }; });
  return p && { ...p, x: r.x + p.cssX, y: r.y + p.cssY };
}
const popupOffers = (page, amountText) => until(page, (t) => {
  const p = play().coinPopups[0];
  return p && p.state === 'offering' && p.shown && p.text === t;
}, amountText, 10000);

// One houses tile turned onto the castle's houses: a closed group of two, its popup offering 2.
async function closeGroup(page, finger) {
  assert.equal(await addCard(page, 0, 0), true);
  await page.waitForTimeout(1200);
  await placeTile(page, finger, 'Canvas/Dock/Content/Card0', 1226, 3);
  await popupOffers(page, '2');
  await page.waitForTimeout(1200);  // the camera's glide and the 1 s block
  const p = await popup(page);
  assert.ok(p.x > 0 && p.x < 390 && p.y > 844 * 0.15 && p.y < 844 * 0.75, `popup at ${JSON.stringify(p)}`);
  return p;
}

// Taps a popup and waits until its pieces have landed; answers the balance then.
const collect = async (page, finger, p) => (await collectPopup(page, finger, p)).coins;

// Opens the shop from the dock, shows the special tab and buys catalogue entry `id` there; answers
// the price text its button showed. The pack goes into the dock and the shop closes.
async function buySpecial(page, finger, id, name) {
  const tiles = await stackTiles(page);
  await finger.tap(await widgetShown(page, 'Canvas/Dock/Content/AddTiles'));
  await until(page, () => shopOpen() === 1, null, 3000);
  await page.waitForTimeout(600);
  await finger.tap(await widget(page, `${SHOP}/TabSpecial`));
  await page.waitForTimeout(500);
  const button = `${SHOP}/PageSpecial/Content/Special${id}/Main`;
  assert.equal((await text(page, `${button}/Title`))?.plain, name);
  const price = (await text(page, `${button}/Price`))?.plain;
  await shot(page, `web_earning_shop_${id}.png`);
  await finger.tap(await widget(page, button));
  await until(page, (n) => stackTiles() === n + 1, tiles, 3000);
  assert.equal(await shopOpen(page), 0, 'buying closes the shop');
  assert.ok((await play(page)).cards.some((c) => c.groupNr === id), `a card of entry ${id} in the dock`);
  await page.waitForTimeout(1500);  // the shop slides away, the dock settles
  return price;
}

// Places the first card of the dock on a buildable cell in the open part of the screen, away from
// the coin popups and group labels over the island (a tap there would reach them instead).
async function placeFirstCard(page, finger) {
  const placed = await tiles(page);
  const card = (await play(page)).cards[0];
  assert.ok(card, 'no card in the dock');
  await finger.tap(await widgetShown(page, card.path));
  await frames(page, 10);
  const cells = await buildable(page);
  const popups = (await play(page)).coinPopups.map((q) => ({ x: q.cssX, y: q.cssY }));
  let target = null;
  for (const i of cells) {
    const p = await cell(page, i);
    const clear = p && popups.every((q) => Math.hypot(q.x - p.x, q.y - p.y) > 80);
    if (clear && p.x > 40 && p.x < 350 && p.y > 844 * 0.3 && p.y < 844 * 0.6) { target = p; break; }
  }
  assert.ok(target, 'no buildable cell on screen');
  await finger.tap(target);
  await page.waitForTimeout(700);
  await finger.tap(await widgetShown(page, 'Canvas/BuildButtons/Accept'));
  await until(page, (n) => tiles() === n + 1, placed, 5000);
}

test('on a phone: a payment may pass the coin cap once, then the popup is refused with the message', async () => {
  const { context, page, errors, finger } = await phone(env);
  try {
    await ready(page);
    let p = await closeGroup(page, finger);
    const cap = (await play(page)).coins_max;
    assert.equal((await counter(page)).cap, cap);
    assert.equal(await setBalance(page, 'coins', cap - 1), true);

    // One below the cap: the whole amount shown is paid, past the cap.
    assert.equal(p.text, '2');
    assert.equal(await collect(page, finger, p), cap + 1);
    await page.waitForTimeout(300);
    assert.deepEqual(await counter(page), { coins: cap + 1, cap });

    // The next offer is refused: the coins stay, the popup keeps its amount and the message shows.
    await popupOffers(page, '2');
    p = await popup(page);
    await finger.tap(p);
    await until(page, () => play().notification.showing,
      null, 3000);
    await page.waitForTimeout(300);  // the message fades in
    await shot(page, 'web_earning_1_cap.png');
    const st = await play(page);
    assert.equal(st.coins, cap + 1);
    assert.equal(st.piecesFlying, 0);
    assert.equal(st.notification.text, CAP_TEXT);
    assert.equal((await text(page, 'Canvas/Notifications/Box/Text'))?.text, CAP_TEXT);
    assert.equal(st.coinPopups[0].state, 'waiting_for_cap');
    assert.ok(st.coinPopups[0].shown, 'the refused popup stays on the board');
    assert.equal(st.coinPopups[0].text, '2');
    const box = await widget(page, 'Canvas/Notifications/Box');
    assert.ok(box && box.y > 0 && box.y < 844, `message at ${JSON.stringify(box)}`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('on a phone: a bank bought in the shop and placed lets a popup waiting at the cap pay', async () => {
  const { context, page, errors, finger } = await phone(env);
  try {
    await ready(page);
    const p = await closeGroup(page, finger);
    const cap = (await play(page)).coins_max;
    // Enough for the bank with the balance still at the cap after paying for it.
    const bankPrice = (await play(page)).types[13].actualPrice;
    assert.equal(await setBalance(page, 'coins', cap + bankPrice), true);
    await finger.tap(p);
    await until(page, () => play().coinPopups[0].state ===
      'waiting_for_cap', null, 3000);
    assert.equal(await coins(page), cap + bankPrice, 'refused: nothing paid');
    await page.waitForTimeout(2500);  // the message goes

    const price = await buySpecial(page, finger, 13, 'Bank');
    assert.equal(price.replace(/\D/g, ''), String(bankPrice), `bank price shown ${JSON.stringify(price)}`);
    let st = await play(page);
    assert.equal(st.coins, cap, 'the bank costs what its button showed');
    assert.equal(st.coinPopups[0].state, 'waiting_for_cap', 'spending down to the cap releases nothing');
    await shot(page, 'web_earning_2_bank_card.png');

    await placeFirstCard(page, finger);
    st = await play(page);
    assert.equal(st.builded_banks, 1);
    assert.ok(st.coins_max > cap, `the cap rises: ${st.coins_max}`);
    assert.notEqual(st.coinPopups[0].state, 'waiting_for_cap', 'the waiting popup collects');
    await page.waitForTimeout(700);
    await shot(page, 'web_earning_3_bank_pieces.png');
    await until(page, (c) => coins() > c, cap, 5000);
    await page.waitForTimeout(1500);  // every piece lands
    assert.equal(await coins(page), cap + 2, 'exactly the 2 the popup showed');
    assert.deepEqual(await counter(page), { coins: cap + 2, cap: st.coins_max });
    await shot(page, 'web_earning_4_bank_paid.png');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('on a phone: a tax collector bought and placed makes the houses pay by themselves', async () => {
  const { context, page, errors, finger } = await phone(env);
  try {
    await ready(page);
    await closeGroup(page, finger);
    const start = await coins(page);
    const taxPrice = (await play(page)).types[12].actualPrice;
    assert.equal(await setBalance(page, 'coins', start + taxPrice), true);

    const price = await buySpecial(page, finger, 12, 'Tax Collector - Houses');
    assert.equal(price.replace(/\D/g, ''), String(taxPrice), `tax collector price shown ${JSON.stringify(price)}`);
    assert.equal(await coins(page), start);
    let st = await play(page);
    assert.equal(st.coinPopups[0].state, 'offering');
    assert.equal(st.coinPopups[0].text, '2', 'the popup still shows its 2, untapped');

    // Placed: the 2 on offer are collected at once, without a tap and without pieces.
    const taps = await page.evaluate(() => Module.orvaleTapCount);
    await placeFirstCard(page, finger);
    st = await play(page);
    assert.equal(st.builded_tax_collectors, 1);
    assert.equal(st.coins, start + 2);
    assert.equal(st.piecesFlying, 0);
    assert.ok(st.coinPopups[0].automatic);
    assert.ok(!st.coinPopups[0].shown, 'nothing left to tap');
    const afterPlacing = await page.evaluate(() => Module.orvaleTapCount);
    await page.waitForTimeout(1500);
    await shot(page, 'web_earning_5_tax_collector.png');

    // Then the houses' production each cycle, with no finger on the screen.
    const prod = st.types[0].actualProd;
    assert.ok(prod > 0);
    let expected = start + 2;
    for (let k = 0; k < 2; ++k) {
      await until(page, (c) => coins() > c, expected, 6000);
      expected += prod;
      assert.equal(await coins(page), expected);
    }
    await frames(page, 3);  // the counter shows the change
    assert.deepEqual(await counter(page), { coins: expected, cap: st.coins_max });
    assert.equal(await page.evaluate(() => Module.orvaleTapCount), afterPlacing, 'no tap since placing');
    assert.ok(afterPlacing > taps);
    await shot(page, 'web_earning_6_tax_paid.png');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
