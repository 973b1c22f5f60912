// The sound in the browser: the music and the sea are looping on voices of their own from the
// start, the page's audio runs once a finger has touched it, a player's tap plays its sound, and
// the sounds' state answer says so.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, ready, phone, state, until, addCard, widgetShown } from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.stop(); });

// What emscripten's OpenAL has: the audio context's state and the looping voices playing.
const openal = (page) => page.evaluate(() => {
  const ctx = AL.currentCtx;
  const loops = Object.values(ctx.sources).filter((s) => s.looping && s.state === 0x1012 /* AL_PLAYING */);
  return { audio: ctx.audioCtx.state, loops: loops.length };
});

test('on a phone: the loops play, and after the first touch the page is heard', async () => {
  const { context, page, errors, finger } = await phone(env);
  try {
    await ready(page);
    const s = (await state(page)).sounds;
    assert.equal(s.music.playing, true);
    assert.equal(s.ambience.playing, true);
    assert.equal((await openal(page)).loops, 2);

    // A card tapped: the first touch resumes the page's audio and the tap is heard.
    assert.equal(await addCard(page, 0, 0), true);
    await page.waitForTimeout(1200);
    const card = await widgetShown(page, 'Canvas/Dock/Content/Card0');
    await finger.tap(card);
    await until(page, () => state().sounds.byName.tap.plays >= 1, null, 5000);
    await page.waitForFunction(() => AL.currentCtx.audioCtx.state === 'running', null, { timeout: 5000 });
    assert.equal((await openal(page)).loops, 2);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
