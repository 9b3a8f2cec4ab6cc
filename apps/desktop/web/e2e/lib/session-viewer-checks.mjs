// The session page's checks that Chromium and the desktop host both pass, through a page driver
// (page-driver.mjs), on a session whose recording is a clip spoken by flite and then two seconds
// of silence, open on its page: the transcript shows the server's words; after a word click,
// play moves the media on from that word, and while the media waits for its data the player
// says it is buffering; the waveform draws the server's peaks, speech taller than silence;
// selected words are defined and proofread notes keep markup as text. How soon play moves the
// media on is a figure of bench/viewer, through `viewerPlayer`.
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { join } from 'node:path'
import { promisify } from 'node:util'
import { waitUntil } from './desktop-host.mjs'

const run = promisify(execFile)

/** The spoken clip both journeys upload, speech then 2 s of silence: its path and length. */
export async function makeViewerClip(workDir) {
  const speech = join(workDir, 'speech.wav')
  const clip = join(workDir, 'lecture.wav')
  await run('flite', [
    '-voice',
    'awb',
    '-t',
    'Plants turn sunlight into sugar. The leaves hold the green pigment.',
    '-o',
    speech,
  ])
  await run('sox', [speech, clip, 'pad', '0', '2'])
  const durationMs = Math.round(Number((await run('soxi', ['-D', clip])).stdout) * 1000)
  return { file: clip, durationMs }
}

const wordsSelector = '[data-testid="session-viewer"] [data-testid="transcript-words"]'
const wordSelector = (index) => `${wordsSelector} span[id$="-${index}"]`
const notesSelector = '[data-testid="session-viewer"] [data-surface="personal-notes"] .tiptap'

// In the page: the media element the player plays, caught as it starts, and for each start how
// long after the press of the play button the media's own position moved on.
const watchPlays = () => {
  if (window.__talvanePlays) return
  window.__talvanePlays = []
  let pressedAt = null
  const onPress = (event) => {
    if (event.target.closest?.('[data-testid="playback-toggle"]')) pressedAt = performance.now()
  }
  document.addEventListener('click', onPress, true)
  const play = HTMLMediaElement.prototype.play
  HTMLMediaElement.prototype.play = function (...args) {
    const start = { at: pressedAt ?? performance.now(), from: this.currentTime, movedAfterMs: null, events: [] }
    pressedAt = null
    // What the media did meanwhile, for a failure to tell.
    for (const name of ['seeking', 'seeked', 'waiting', 'playing', 'timeupdate'])
      this.addEventListener(
        name,
        () => start.movedAfterMs === null && start.events.push(`${name} ${Math.round(performance.now() - start.at)}`),
        { once: true },
      )
    window.__talvaneMedia = this
    window.__talvanePlays.push(start)
    const poll = setInterval(() => {
      if (this.currentTime > start.from) start.movedAfterMs = performance.now() - start.at
      if (start.movedAfterMs !== null || this.paused) clearInterval(poll)
    }, 5)
    return play.apply(this, args)
  }
}

const playerState = () => {
  const toggle = document.querySelector('[data-testid="playback-toggle"]')
  const media = window.__talvaneMedia
  return {
    playing: toggle?.getAttribute('data-playing') === 'true',
    buffering: toggle?.getAttribute('data-buffering') === 'true',
    spinner: Boolean(toggle?.querySelector('.animate-spin')),
    bufferingText: document.querySelector('[data-testid="playback-buffering"]')?.textContent ?? '',
    readyState: media?.readyState ?? null,
    networkState: media?.networkState ?? null,
    active: document.querySelector('[data-active-word]')?.id ?? null,
    paused: media?.paused ?? null,
    time: media?.currentTime ?? null,
    lastPlay: window.__talvanePlays?.at(-1) ?? null,
  }
}

/** Waits until the session page shows its transcript, in the page driver `page`. */
export function waitForSessionPage(page) {
  return waitUntil(
    'the session page',
    () => page.evaluate((selector) => document.querySelector(selector) !== null, wordsSelector),
    30_000,
  )
}

/**
 * The session page's player as a test drives it, through the page driver `page`: its state,
 * whether a word is marked, a word click that holds, a pause, and a play from a word timed
 * from the press (`playFromWord`, resolving to the play with `movedAfterMs` and `from`).
 */
export function viewerPlayer(page) {
  const state = () => page.evaluate(playerState)
  const isActive = (index) =>
    page.evaluate(
      (selector) => document.querySelector(selector)?.getAttribute('data-active-word') === 'true',
      wordSelector(index),
    )
  // Clicked again, a second on, until the word is marked: in the host the first click after the
  // page opens is sometimes lost while the transcript is put on screen again.
  const clickWord = async (index) => {
    let polls = 0
    await waitUntil(
      `word ${index} marked active`,
      async () => {
        if (await isActive(index)) return true
        if (polls++ % 10 === 0) await page.click(wordSelector(index))
        return false
      },
      15_000,
    ).catch(async (error) => {
      throw new Error(`${error.message}; the player: ${JSON.stringify(await state())}`)
    })
  }
  const pause = async () => {
    await page.click('[data-testid="playback-toggle"]')
    await waitUntil(
      'paused',
      async () => {
        const now = await state()
        return !now.playing && now.paused
      },
      15_000,
    )
  }
  // From another word first, so the click at `index` is a seek the media must make.
  const playFromWord = async (index, fromIndex) => {
    await page.evaluate(watchPlays)
    await clickWord(fromIndex)
    await clickWord(index)
    await page.click('[data-testid="playback-toggle"]')
    return waitUntil(
      'the media to move on from where it started',
      async () => {
        const { lastPlay } = await state()
        return lastPlay?.movedAfterMs != null ? lastPlay : null
      },
      15_000,
    )
  }
  return { state, isActive, clickWord, pause, playFromWord }
}

/**
 * Runs the shared checks. `page` is a page driver on the session's page; `server` the local
 * server (its test controls hold the recording's answers); `words` the server's transcript of
 * the session's recording.
 */
export async function sessionViewerChecks(check, page, { server, sessionId, uploadId, words }) {
  const { state, isActive, clickWord, pause, playFromWord } = viewerPlayer(page)

  await check('the transcript shows the words the server transcribed', async () => {
    assert.ok(words.length >= 4, `the server heard ${words.length} words`)
    const shown = await waitUntil(
      'the transcript words',
      () =>
        page.evaluate((selector) => {
          const list = document.querySelector(`${selector}:not([hidden])`)
          const spans = list ? [...list.querySelectorAll('span[id]')] : []
          return spans.length > 0 ? spans.map((span) => span.textContent.trim()) : null
        }, wordsSelector),
      30_000,
    )
    assert.deepEqual(
      shown,
      words.map((entry) => entry.text.trim()),
    )
  })

  await check('while the media waits for its data, the player says it is buffering, until it plays', async () => {
    const held = await server.api('POST', '/__test/holds', { path: `/storage/files/${uploadId}` })
    assert.equal(held.status, 200, JSON.stringify(held.json))
    try {
      // Opened afresh, the page makes a new media element, which gets none of the recording.
      await page.goto('/dashboard')
      await waitUntil('the dashboard', () => page.evaluate(() => location.pathname === '/dashboard'))
      await page.goto(`/session/${sessionId}`)
      await waitUntil('the session page again', () =>
        page.evaluate((selector) => document.querySelector(selector) !== null, wordSelector(0)),
      )
      await page.evaluate(watchPlays)
      await clickWord(0)
      await page.click('[data-testid="playback-toggle"]')
      let now = null
      const waiting = await waitUntil('the player to show it is buffering', async () => {
        now = await state()
        return now.buffering && now.readyState !== null && now.readyState < 3 ? now : null
      }).catch((error) => {
        throw new Error(`${error.message}; the player: ${JSON.stringify(now)}`)
      })
      assert.equal(waiting.paused, false, 'asked to play')
      assert.ok(waiting.spinner, 'the play button spins')
      assert.notEqual(waiting.bufferingText.trim(), '', 'the buffering line is empty')
    } finally {
      await server.api('DELETE', '/__test/holds')
    }
    await waitUntil(
      'the media to play and the buffering to go',
      async () => {
        const now = await state()
        return now.playing && !now.buffering && now.bufferingText === '' && now.lastPlay?.movedAfterMs !== null
      },
      15_000,
    )
    await pause()
  })

  await check('after a click on a word, play moves the media on from that word', async () => {
    const last = words.length - 1
    const started = await playFromWord(1, last)
    assert.ok(started.from > 0, `play started at ${started.from} s, not at the word clicked`)
    await waitUntil('a later word marked active as it plays', async () => {
      for (let index = 2; index <= last; index += 1) if (await isActive(index)) return true
      return false
    })
    await pause()
  })

  await check('the waveform draws the speech at least four times taller than the silence after it', async () => {
    const shown = await page.evaluate(
      () => document.querySelector('button[aria-label="Waveform"]')?.getAttribute('aria-pressed') === 'true',
    )
    if (!shown) await page.clickNamed({ role: 'button', name: 'Waveform' })
    // Column heights of what is drawn: the clip is speech, then 2 s of silence.
    let seen = null
    const heights = await waitUntil(
      'the peaks drawn',
      async () => {
        const columns = await page.evaluate(() => {
          const waveform = document.querySelector('[data-testid="waveform"][data-peaks-ready="true"]')
          if (!waveform) return { drawn: [], tall: 0 }
          const host = [...waveform.querySelectorAll('div')].find((element) => element.shadowRoot)
          const canvases = /** @type {HTMLCanvasElement[]} */ ([
            ...(host?.shadowRoot?.querySelectorAll('.canvases canvas') ?? []),
          ])
          const drawn = []
          let tall = 0
          for (const canvas of canvases) {
            tall = Math.max(tall, canvas.height)
            const { data, width, height } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height)
            for (let x = 0; x < width; x += 1) {
              let inked = 0
              for (let y = 0; y < height; y += 1) if (data[(y * width + x) * 4 + 3] > 0) inked += 1
              drawn.push(inked)
            }
          }
          return { drawn, tall }
        })
        seen = { tallest: Math.max(0, ...columns.drawn), of: columns.tall }
        // Drawn flat until the peaks are loaded; normalised, the loudest then fills the height.
        return columns.drawn.length > 0 && Math.max(...columns.drawn) >= columns.tall / 2 ? columns.drawn : null
      },
      30_000,
    ).catch((error) => {
      throw new Error(`${error.message}; drawn: ${JSON.stringify(seen)}`)
    })
    const tallest = (from, to) =>
      Math.max(...heights.slice(Math.floor(from * heights.length), Math.floor(to * heights.length)))
    const speechPeak = tallest(0, 0.5)
    const silencePeak = tallest(0.8, 1)
    assert.ok(speechPeak > 0 && speechPeak >= 4 * silencePeak, `speech ${speechPeak} px, silence ${silencePeak} px`)
  })

  await check('selected transcript words are defined from the dictionary', async () => {
    await page.evaluate((selector) => {
      const known = [...document.querySelectorAll(`${selector} span[id]`)].find((span) =>
        /^\s*(sunlight|leaves|sugar|plants|green|pigment)\W*$/i.test(span.textContent),
      )
      if (!known) throw new Error('no word of the dictionary in the transcript')
      getSelection().selectAllChildren(known)
    }, wordsSelector)
    await page.clickNamed({ role: 'button', name: 'Define', within: '[role="toolbar"]' })
    await waitUntil(
      'a definition as a noun',
      () =>
        page.evaluate(() =>
          [...document.querySelectorAll('body *')].some(
            (element) => element.children.length === 0 && element.textContent.trim() === 'noun',
          ),
        ),
      30_000,
    )
    await page.press('Escape')
  })

  await check('proofread note text replaces the selection, markup in it kept as characters', async () => {
    const notesText = () =>
      page.evaluate((selector) => document.querySelector(selector)?.textContent ?? '', notesSelector)
    await page.click(notesSelector)
    await page.type('Teh leaves use <b> for bold')
    await waitUntil('the typed text in the notes', async () => (await notesText()).includes('for bold'))
    await page.evaluate((selector) => getSelection().selectAllChildren(document.querySelector(selector)), notesSelector)
    await page.clickNamed({ role: 'button', name: /Writing tools/, within: '[role="toolbar"]' })
    await page.clickNamed({ role: 'menuitem', name: /Proofread/ })
    await page.clickNamed({ role: 'button', name: 'Accept' })
    await waitUntil('the proofread text in the notes', async () =>
      /^The leaves use <b> for bold/.test(await notesText()),
    )
    const bold = await page.evaluate(
      (selector) => document.querySelector(selector).querySelectorAll('b, strong').length,
      notesSelector,
    )
    assert.equal(bold, 0, 'no bold made of the text')
  })
}
