import { flushSync } from 'react-dom'
import { createRoot } from 'react-dom/client'
import '../../index.css'
import '../../i18n'
import { saveTokens } from '../../core/auth/tokens'
import { setApiBaseUrl } from '../../core/http'
import { PlaybackTimeContext } from '../../viewer/playback/PlaybackTimeContext'
import { createTimeStore } from '../../viewer/playback/playbackTimeStore'
import { WaveformScrubber } from '../../viewer/playback/WaveformScrubber'
import { buildTranscriptHtml, wordTimingsOf } from '../../viewer/transcript/buildTranscriptHtml'
import { TranscriptWordMarker } from '../../viewer/transcript/wordMarking'
import { PlaybackTranscriptPanel, type TranscriptWord } from '../../viewer/transcript'

interface Tokens {
  accessToken: string
  accessTokenExpiresAt: string
  refreshToken: string
  refreshTokenExpiresAt: string
}

interface FirstRender {
  /** Mounting the panel until its first words are on screen and laid out. */
  firstMs: number
  /** Mounting the panel until all of its words are on screen. */
  wholeMs: number
  buildMs: number
  /** The whole built HTML put into a bare element and laid out. */
  bareMs: number
}

declare global {
  interface Window {
    bench: {
      signIn: (serverUrl: string, tokens: Tokens) => Promise<boolean>
      makeTranscript: (seconds: number, count: number) => number
      firstRender: () => Promise<FirstRender>
      highlight: (updates: number) => Promise<{ tickMs: number; markMs: number; styledMs: number; bareMs: number }>
      waveform: (
        serverUrl: string,
        uploadId: string,
        durationMs: number,
      ) => Promise<{ ms: number; peaksMs: number; recordingFetched: boolean; peaksFetched: boolean }>
    }
  }
}

const frame = () => new Promise<number>((resolve) => requestAnimationFrame(resolve))
const host = document.getElementById('root')!
const noNames = {}
const nothing = () => {}
const buildOptions = {
  showSpeakers: true,
  showTimestamps: true,
  speakerLabelTemplate: 'Speaker {{num}}',
  speakerNames: {},
  speakerColours: {},
}
let words: TranscriptWord[] = []

/** `count` words evenly over `seconds`, in sentences of 8 to 20 words, two speakers taking turns. */
function transcript(seconds: number, count: number): TranscriptWord[] {
  const vocabulary =
    'the cell membrane protein energy model lecture student question answer theory data result method'.split(' ')
  const step = seconds / count
  const list: TranscriptWord[] = []
  let sentence = 0
  let left = 12
  for (let index = 0; index < count; index += 1) {
    left -= 1
    const start = index * step
    list.push({
      text: vocabulary[index % vocabulary.length] + (left === 0 ? '.' : ''),
      start: +start.toFixed(3),
      end: +(start + step * (0.6 + ((index * 7919) % 13) / 40)).toFixed(3),
      speaker_id: Math.floor(sentence / 6) % 2,
    })
    if (left === 0) {
      sentence += 1
      left = 8 + (sentence % 13)
    }
  }
  return list
}

/** Resolves once the element no longer has `hidden`, with the time then (after a layout). */
function unhidden(element: HTMLElement): Promise<number> {
  return new Promise((resolve) => {
    const done = () => {
      void element.offsetHeight
      resolve(performance.now())
    }
    if (!element.hidden) return done()
    const watch = new MutationObserver(() => {
      if (element.hidden) return
      watch.disconnect()
      done()
    })
    watch.observe(element, { attributes: true, attributeFilter: ['hidden'] })
  })
}

/** Mounts the panel on a time store; resolves once its first words are on screen, and once all are. */
async function mountPanel(store = createTimeStore()) {
  host.replaceChildren()
  const element = document.createElement('div')
  element.style.height = '800px'
  host.append(element)
  const root = createRoot(element)
  const started = performance.now()
  flushSync(() =>
    root.render(
      <PlaybackTimeContext.Provider value={{ subscribe: store.subscribe, getSnapshot: store.get }}>
        <PlaybackTranscriptPanel
          abstract={null}
          keywords={null}
          transcript={words}
          showSpeakers
          showTimestamps
          autoScroll={false}
          abstractOpen={false}
          onAbstractOpenChange={nothing}
          onAutoScrollChange={nothing}
          onSeek={nothing}
          speakerNames={noNames}
          speakerColours={noNames}
        />
      </PlaybackTimeContext.Provider>,
    ),
  )
  const container = element.querySelector<HTMLElement>('[data-testid="transcript-words"]')!
  const firstMs = (await unhidden(container)) - started
  while (container.getAttribute('aria-busy') !== 'false') await frame()
  void container.offsetHeight
  return { root, store, element, firstMs, wholeMs: performance.now() - started }
}

/** Whether the waveform's canvases show a column at least half their height: the peaks, not a flat line. */
function drawsPeaks(waveform: Element): boolean {
  const view = [...waveform.querySelectorAll('div')].find((element) => element.shadowRoot)
  for (const canvas of view?.shadowRoot?.querySelectorAll('canvas') ?? []) {
    if (canvas.width === 0 || canvas.height === 0) continue
    const { data, width, height } = canvas.getContext('2d')!.getImageData(0, 0, canvas.width, canvas.height)
    for (let x = 0; x < width; x += 1) {
      let inked = 0
      for (let y = 0; y < height; y += 1) if (data[(y * width + x) * 4 + 3]! > 0) inked += 1
      if (inked >= height / 2) return true
    }
  }
  return false
}

window.bench = {
  async signIn(serverUrl, tokens) {
    setApiBaseUrl(serverUrl)
    await saveTokens(tokens, false)
    return true
  },

  makeTranscript(seconds, count) {
    words = transcript(seconds, count)
    return words.length
  },

  async firstRender() {
    const panel = await mountPanel()
    panel.root.unmount()
    // The floor: the same HTML built and put into a bare element, laid out.
    host.replaceChildren()
    const building = performance.now()
    const html = buildTranscriptHtml(words, buildOptions).html
    const buildMs = performance.now() - building
    await frame()
    const started = performance.now()
    const bare = document.createElement('div')
    bare.className = 'transcript-tiptap'
    bare.style.height = '800px'
    bare.style.overflow = 'auto'
    host.append(bare)
    bare.innerHTML = html
    void bare.offsetHeight
    return { firstMs: panel.firstMs, wholeMs: panel.wholeMs, buildMs, bareMs: performance.now() - started }
  },

  async highlight(updates) {
    const panel = await mountPanel()
    const starts = words.map((word) => word.start * 1000 + 1)
    // From the middle on, one word per update, as ticks during playback.
    const from = Math.floor(words.length / 2)
    const run = (offset: number, step: (time: number) => void, styled: boolean) => {
      let total = 0
      step(starts[offset - 1]!)
      for (let index = 0; index < updates; index += 1) {
        const started = performance.now()
        step(starts[offset + index]!)
        if (styled) void getComputedStyle(panel.element.querySelector('[data-active-word]')!).backgroundColor
        total += performance.now() - started
      }
      return total / updates
    }
    // A whole tick: the store's update, the panel's render and its marking.
    const tickMs = run(from, (time) => flushSync(() => panel.store.set(time)), false)
    // The marking alone, on the same elements.
    const container = panel.element.querySelector<HTMLElement>('[data-testid="transcript-words"]')!
    const built = buildTranscriptHtml(words, buildOptions)
    const marker = new TranscriptWordMarker(container, wordTimingsOf(built.blocks))
    const markMs = run(from - updates - 10, (time) => marker.markAt(time), false)
    // A tick with the browser's style work for it done at once.
    const styledMs = run(from + updates + 10, (time) => flushSync(() => panel.store.set(time)), true)
    // The floor: one attribute moved between two known elements.
    const spans = [...panel.element.querySelectorAll<HTMLElement>('.transcript-block span')]
    let total = 0
    for (let index = 0; index < updates; index += 1) {
      const started = performance.now()
      spans[from + index - 1]!.removeAttribute('data-active-word')
      spans[from + index]!.setAttribute('data-active-word', 'true')
      void getComputedStyle(spans[from + index]!).backgroundColor
      total += performance.now() - started
    }
    panel.root.unmount()
    return { tickMs, markMs, styledMs, bareMs: total / updates }
  },

  // The scrubber as the session's bar has it, without cached peaks: from mounting it until the
  // server's peaks are drawn.
  async waveform(serverUrl, uploadId, durationMs) {
    host.replaceChildren()
    const element = document.createElement('div')
    element.style.width = '1200px'
    host.append(element)
    const root = createRoot(element)
    const recordingUrl = `${serverUrl}/storage/files/${uploadId}`
    performance.clearResourceTimings()
    const started = performance.now()
    root.render(
      <WaveformScrubber
        audioUrl={recordingUrl}
        uploadId={uploadId}
        currentTimeMs={0}
        duration={durationMs}
        visible
        onSeek={nothing}
      />,
    )
    let peaksMs = 0
    for (;;) {
      await frame()
      const waveform = element.querySelector('[data-testid="waveform"]')
      if (waveform?.getAttribute('data-peaks-unavailable')) throw new Error('the waveform has no peaks')
      if (waveform?.getAttribute('data-peaks-ready') !== 'true') continue
      peaksMs ||= performance.now() - started
      if (drawsPeaks(waveform)) break
    }
    const ms = performance.now() - started
    const fetched = performance.getEntriesByType('resource').map((entry) => new URL(entry.name).pathname)
    root.unmount()
    return {
      ms,
      peaksMs,
      recordingFetched: fetched.some((path) => path.startsWith('/storage/files/')),
      peaksFetched: fetched.includes(`/self/uploads/${uploadId}/waveform`),
    }
  },
}
document.title = 'ready'
