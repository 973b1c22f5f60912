// Spending on a touch phone, with fingers: a player with crowns unlocks a locked type in the shop
// and buys its pack into the dock; a player with coins buys a production upgrade for houses and a
// closed houses group then pays one coin more per cycle. Balances are set only as the starting
// point (a player who has earned that much); every change after that comes from taps and is
// checked against the prices and amounts shown. Photographed as web_spending_*.png in ORVALE_SHOTS.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  start, ready, phone, widget, widgetShown, shot, until, frames, play, coins, currency, labelText as text, setBalance,
  placeTile, collect as collectPopup, stackTiles, shopOpen, addCard
} from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.stop(); });

const LIST = 'Canvas/AddCardsPanel/Sheet/List/PageBasic/Content';
const UPGRADES = 'Canvas/AddCardsPanel/Sheet/Upgrades';

const crowns = (page) => currency(page, 'crowns');
// The number in a price or counter text, past its currency icon ("\ufffc60" -> 60).
const number = (t) => Number(/[\d.]+/.exec(t ?? '')?.[0]);

async function openShop(page, finger) {
  await finger.tap(await widgetShown(page, 'Canvas/Dock/Content/AddTiles'));
  await until(page, () => shopOpen() === 1, null, 3000);
  await page.waitForTimeout(600);
}

async function closeShop(page, finger) {
  await finger.tap(await widget(page, 'Canvas/AddCardsPanel/Sheet/Close'));
  await until(page, () => shopOpen() === 0, null, 3000);
  await page.waitForTimeout(1200);  // the shop slides away
}

// Coin popup 0 on the page once it offers `amountText`.
async function popupOffering(page, amountText) {
  await until(page, (t) => {
    const p = play().coinPopups[0];
    return p && p.state === 'offering' && p.shown && p.text === t;
  }, amountText, 10000);
  const p = (await play(page)).coinPopups[0];
  const r = await page.evaluate(() => { const b = Module.canvas.getBoundingClientRect(); return { x: b.left, y: b.top }; });
  return { x: r.x + p.cssX, y: r.y + p.cssY };
}

// Taps the popup and answers what its pieces paid once they have all landed.
const collect = async (page, finger, p) => (await collectPopup(page, finger, p)).paid;

test('on a phone: crowns unlock the forest in the shop, then its pack is bought into the dock', async () => {
  const { context, page, errors, finger } = await phone(env);
  try {
    await ready(page);
    const unlockCost = 10;
    assert.equal(await setBalance(page, 'crowns', unlockCost), true);
    assert.equal(await setBalance(page, 'coins', 100), true);
    await page.waitForTimeout(300);
    assert.equal(number(await text(page, 'Canvas/HUD/Top/Crowns/Text')), unlockCost);
    assert.equal((await play(page)).types[1].unlocked, 0);

    await openShop(page, finger);
    const forest = `${LIST}/Basic1`;
    assert.equal(await text(page, `${forest}/Main/Title`), 'Forest');
    assert.ok(await widget(page, `${forest}/Main/Lock`), 'the forest is locked');
    assert.equal(number(await text(page, `${forest}/Side/Unlock/Price`)), unlockCost);
    const price = number(await text(page, `${forest}/Main/Price`));
    assert.equal(price, (await play(page)).types[1].actualPrice);
    await shot(page, 'web_spending_1_locked.png');

    // A tap on the locked pack itself buys nothing; the unlock part spends the crowns.
    await finger.tap(await widget(page, `${forest}/Main`));
    await frames(page, 5);
    assert.equal(await stackTiles(page), 0);
    assert.equal(await coins(page), 100);
    await finger.tap(await widget(page, `${forest}/Side`));
    await until(page, () => currency('crowns') === 0, null, 3000);
    await page.waitForTimeout(400);
    let st = await play(page);
    assert.equal(st.types[1].unlocked, 1);
    assert.equal(st.coins, 100, 'unlocking costs no coins');
    assert.equal(await widget(page, `${forest}/Main/Lock`), null, 'the lock is gone');
    assert.ok(await widget(page, `${forest}/Side/Upgrade`), 'the side part now offers upgrades');
    assert.equal(number(await text(page, 'Canvas/HUD/Top/Crowns/Text')), 0);
    await shot(page, 'web_spending_2_unlocked.png');

    // The pack: the price shown is charged, the first pack after the tutorial holds ten forest tiles.
    await finger.tap(await widget(page, `${forest}/Main`));
    await until(page, () => stackTiles() === 10, null, 3000);
    assert.equal(await shopOpen(page), 0, 'buying closes the shop');
    st = await play(page);
    assert.equal(st.coins, 100 - price);
    assert.equal(st.crowns, 0);
    assert.equal(st.types[1].buyedPacks, 1);
    assert.ok(st.cards.length > 0 && st.cards.every((c) => c.groupNr === 1), JSON.stringify(st.cards));
    await page.waitForTimeout(1500);  // the shop slides away, the dock settles
    assert.ok(await widget(page, st.cards[0].path), 'the forest cards are in the dock');
    assert.equal(await crowns(page), 0);
    await shot(page, 'web_spending_3_forest_bought.png');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('on a phone: a production upgrade bought in the shop makes a houses group pay more', async () => {
  const { context, page, errors, finger } = await phone(env);
  try {
    await ready(page);
    assert.equal(await setBalance(page, 'coins', 100), true);

    // One houses tile turned onto the castle's houses: a closed group of two.
    assert.equal(await addCard(page, 0, 0), true);
    await page.waitForTimeout(1200);
    await placeTile(page, finger, (await play(page)).cards[0].path, 1226, 3);
    await popupOffering(page, '2');
    await page.waitForTimeout(1200);  // the camera's glide and the 1 s block

    // First the group's size, then the houses' production, each exactly as the popup showed it.
    assert.equal(await collect(page, finger, await popupOffering(page, '2')), 2);
    const prod = (await play(page)).types[0].actualProd;
    assert.equal(prod, 2);
    assert.equal(await collect(page, finger, await popupOffering(page, String(prod))), prod);
    // The next offer stands while the player shops.
    await popupOffering(page, String(prod));

    await openShop(page, finger);
    await finger.tap(await widget(page, `${LIST}/Basic0/Side`));
    await until(page, (p) => widgetAt(p) !== null,
      `${UPGRADES}/Cards/Card0/Buy`, 3000);
    await page.waitForTimeout(700);
    const card = `${UPGRADES}/Cards/Card0`;
    assert.equal(await text(page, `${card}/Level`), 'Lvl 0');
    assert.equal(await text(page, `${card}/Value`), String(prod));
    assert.equal(await text(page, `${card}/Change`), '+1');
    const upgradePrice = number(await text(page, `${card}/Buy/Price`));
    assert.equal(upgradePrice, 40);
    await shot(page, 'web_spending_4_upgrade_view.png');

    const before = await coins(page);
    await finger.tap(await widget(page, `${card}/Buy`));
    await until(page, (b) => coins() < b, before, 3000);
    await page.waitForTimeout(300);
    assert.equal(await coins(page), before - upgradePrice);
    assert.equal(await text(page, `${card}/Level`), 'Lvl 1');
    assert.equal(await text(page, `${card}/Value`), String(prod + 1));
    assert.equal((await play(page)).types[0].lvl, 1);
    await shot(page, 'web_spending_5_upgraded.png');
    await finger.tap(await widget(page, `${UPGRADES}/Back`));
    await page.waitForTimeout(700);
    await closeShop(page, finger);

    // The amount on offer was produced before the upgrade; from the next cycle the group pays 3.
    assert.equal(await collect(page, finger, await popupOffering(page, String(prod))), prod);
    const more = await popupOffering(page, String(prod + 1));
    await shot(page, 'web_spending_6_pays_more.png');
    assert.equal(await collect(page, finger, more), prod + 1);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
