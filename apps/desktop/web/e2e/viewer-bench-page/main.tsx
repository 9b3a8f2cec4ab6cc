import { flushSync } from 'react-dom'
import { createRoot } from 'react-dom/client'
import '../../index.css'
import '../../i18n'
import { PlaybackTimeContext } from '../../viewer/playback/PlaybackTimeContext'
import { createTimeStore } from '../../viewer/playback/playbackTimeStore'
import { computeWaveformPeaks } from '../../viewer/playback/waveformPeaks'
import { buildTranscriptHtml, wordTimingsOf } from '../../viewer/transcript/buildTranscriptHtml'
import { TranscriptWordMarker } from '../../viewer/transcript/wordMarking'
import { PlaybackTranscriptPanel, type TranscriptWord } from '../../viewer/transcript'

declare global {
  interface Window {
    bench: {
      firstRender: (words: TranscriptWord[]) => Promise<{ panelMs: number; buildMs: number; bareMs: number }>
      highlight: (
        words: TranscriptWord[],
        updates: number,
      ) => Promise<{ tickMs: number; markMs: number; styledMs: number; bareMs: number }>
      peaks: (url: string) => Promise<{ ms: number; duration: number }>
    }
  }
}

const frame = () => new Promise<number>((resolve) => requestAnimationFrame(resolve))
const host = document.getElementById('root')!
const noNames = {}
const nothing = () => {}

/** Mounts the panel on a time store; resolves once its words are on screen and laid out. */
async function mountPanel(words: TranscriptWord[], store = createTimeStore()) {
  host.replaceChildren()
  const element = document.createElement('div')
  element.style.height = '800px'
  host.append(element)
  const root = createRoot(element)
  const started = performance.now()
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
  )
  for (;;) {
    await frame()
    const words = element.querySelector<HTMLElement>('[data-testid="transcript-words"]:not([hidden])')
    if (words) {
      void words.offsetHeight
      return { root, store, element, ms: performance.now() - started }
    }
  }
}

window.bench = {
  async firstRender(words) {
    const panel = await mountPanel(words)
    panel.root.unmount()
    // The floor: the same HTML built and put into a bare element, laid out.
    host.replaceChildren()
    const building = performance.now()
    const html = buildTranscriptHtml(words, {
      showSpeakers: true,
      showTimestamps: true,
      speakerLabelTemplate: 'Speaker {{num}}',
      speakerNames: {},
      speakerColours: {},
    }).html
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
    return { panelMs: panel.ms, buildMs, bareMs: performance.now() - started }
  },

  async highlight(words, updates) {
    const panel = await mountPanel(words)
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
    const built = buildTranscriptHtml(words, {
      showSpeakers: true,
      showTimestamps: true,
      speakerLabelTemplate: 'Speaker {{num}}',
      speakerNames: {},
      speakerColours: {},
    })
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

  async peaks(url) {
    const started = performance.now()
    const { duration } = await computeWaveformPeaks(url, new AbortController().signal, () => {})
    return { ms: performance.now() - started, duration }
  },
}
document.title = 'ready'
