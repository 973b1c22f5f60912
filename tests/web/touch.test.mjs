// Real fingers on a phone page (DevTools touch events): two quick taps on the sea bring the island
// back into view, and a finger held on a built tile, never quite still and with a card chosen,
// offers the tile for replacement.
//
// The touch events carry the moment the finger went down or up (the `timestamp` of
// Input.dispatchTouchEvent), as a phone's do: the game times taps by these, so the gaps below are
// the gaps the game sees however slowly this browser draws its frames.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, phone, ready, cell, widget, state, run, frames, shot } from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.stop(); });

// A finger whose events are stamped on a timeline of its own (seconds from `t0`).
function stampedFinger(cdp) {
  const t0 = Date.now() / 1000;
  const send = (type, points, at) =>
    cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points, timestamp: t0 + at });
  return {
    down: (p, at) => send('touchStart', [{ x: p.x, y: p.y, id: 1 }], at),
    move: (p, at) => send('touchMove', [{ x: p.x, y: p.y, id: 1 }], at),
    up: (at) => send('touchEnd', [], at),
  };
}

const seaDoubleTaps = async (page) => (await state(page)).input.seaDoubleTaps;

test('two quick taps on the sea bring the island back, a slow pair does not', async () => {
  const { context, page, errors, finger } = await phone(env);
  try {
    await ready(page);
    const castle = 1275;
    const cases = [
      { what: 'taps 120 ms apart', gapMs: 120, recentres: true },
      { what: 'taps 200 ms apart', gapMs: 200, recentres: true },
      { what: 'taps 900 ms apart', gapMs: 900, recentres: false },
    ];
    for (const c of cases) {
      // The view moved by hand: the castle off to one side.
      assert.ok((await run(page, { cmd: 'look_at_cell', index: castle + 3 })).ok);
      await frames(page, 10);
      const before = await cell(page, castle);
      const sea = await cell(page, castle + 3);
      const taps = await seaDoubleTaps(page);
      const f = stampedFinger(finger.cdp);
      const hold = 0.08, gap = c.gapMs / 1000;
      await f.down(sea, 0);
      await f.up(hold);
      await f.down(sea, hold + gap);
      await f.up(hold + gap + hold);
      await page.waitForTimeout(900);  // the glide back
      await frames(page, 5);
      const after = await cell(page, castle);
      assert.equal(await seaDoubleTaps(page), taps + (c.recentres ? 1 : 0), c.what);
      const moved = Math.hypot(after.x - before.x, after.y - before.y);
      if (c.recentres) assert.ok(moved > 20, `${c.what}: the castle moved ${moved} px`);
      else assert.ok(moved < 1, `${c.what}: the view stayed (moved ${moved} px)`);
      await page.waitForTimeout(500);
    }
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// The same pairs as a script gives them without stamps: real waits between the events, the browser
// stamping each as it takes it. A busy page takes each event late, so the gaps the game sees are
// longer than the waits: timed from release to press they still make a double tap.
test('two taps sent with real waits between them bring the island back', async () => {
  const { context, page, errors, finger } = await phone(env);
  try {
    await ready(page);
    const castle = 1275;
    const touch = (type, points) => finger.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    for (const gapMs of [120, 160]) {
      assert.ok((await run(page, { cmd: 'look_at_cell', index: castle + 3 })).ok);
      await frames(page, 10);
      const sea = await cell(page, castle + 3);
      const taps = await seaDoubleTaps(page);
      for (let k = 0; k < 2; ++k) {
        await touch('touchStart', [{ x: sea.x, y: sea.y, id: 1 }]);
        await page.waitForTimeout(80);
        await touch('touchEnd', []);
        if (k === 0) await page.waitForTimeout(gapMs);
      }
      await page.waitForTimeout(900);
      assert.equal(await seaDoubleTaps(page), taps + 1, `taps ${gapMs} ms apart`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a finger held on a built tile with a card chosen offers the tile, slipping a pixel or two', async () => {
  const { context, page, errors, finger } = await phone(env);
  try {
    await ready(page);
    const target = 1276;
    for (const c of [
      { cmd: 'add_card', groupNr: 0, tileNr: 0, count: 3 }, { cmd: 'advance', seconds: 1.2 },
      { cmd: 'tap_widget', path: 'Canvas/Dock/Content/Card0' }, { cmd: 'tap_cell', index: target },
      { cmd: 'advance', seconds: 0.6 }, { cmd: 'tap_widget', path: 'Canvas/BuildButtons/Accept' },
      { cmd: 'advance', seconds: 1.5 },
    ]) assert.ok((await run(page, c)).ok, JSON.stringify(c));
    let s = await state(page);
    assert.equal(s.controller.buildingMode, true, 'the card is still chosen');
    assert.ok(s.controller.possibleConnections > 0, 'its markers are back after the accept');

    for (const slip of [0, 2]) {
      const p = await cell(page, target);
      const before = (await state(page)).input.longPressesCompleted;
      const f = stampedFinger(finger.cdp);
      await f.down(p, 0);
      // A finger on glass: a pixel or two of movement while it holds (CSS pixels, 2 canvas px each).
      if (slip) {
        await f.move({ x: p.x + slip, y: p.y }, 0.03);
        await f.move({ x: p.x, y: p.y + slip }, 0.06);
      }
      await page.waitForTimeout(900);
      s = await state(page);
      assert.equal(s.input.longPressesCompleted, before + 1, `slip ${slip}: the press ran to its end`);
      assert.equal(s.replacePanel.open, true, `slip ${slip}: the tile is offered`);
      if (slip) await shot(page, 'touch_long_press_offer.png');
      await f.up(1.0);
      await frames(page, 3);
      await finger.tap(await widget(page, 'Canvas/ReplaceTilePanel/Sheet/Close'));
      await page.waitForTimeout(900);  // the tile goes down and the camera glides back
      s = await state(page);
      assert.equal(s.replacePanel.open, false);
      assert.equal(s.controller.buildingMode, true, 'the card stays chosen');
    }
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
