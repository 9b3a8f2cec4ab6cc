import { fireEvent, render, screen, waitFor } from '@testing-library/react'
import { describe, expect, it, vi } from 'vitest'
import { TranscriptPanel, type TranscriptPanelProps } from './TranscriptPanel'

const words = [
  { text: 'Hello', start: 1, end: 1.5, speaker_id: 0 },
  { text: '<b>there</b>', start: 1.5, end: 2, speaker_id: 0 },
  { text: 'friend.', start: 2.5, end: 3, speaker_id: 1 },
]

function panel(overrides: Partial<TranscriptPanelProps> = {}) {
  const props: TranscriptPanelProps = {
    abstract: null,
    keywords: null,
    transcript: words,
    currentTimeMs: 0,
    showSpeakers: true,
    showTimestamps: true,
    autoScroll: false,
    abstractOpen: false,
    onAbstractOpenChange: vi.fn(),
    onAutoScrollChange: vi.fn(),
    onSeek: vi.fn(),
    speakerNames: {},
    speakerColours: {},
    ...overrides,
  }
  return { props, ...render(<TranscriptPanel {...props} />) }
}
const shown = () =>
  screen.findByTestId('transcript-words').then(async (element) => {
    await vi.waitFor(() => expect(element).toBeVisible())
    return element
  })

describe('the transcript panel', () => {
  it('shows the words as text, seeks on a word and turns auto-scroll back on, ignores headers', async () => {
    const { props } = panel()
    const container = await shown()
    expect(container.textContent).toContain('<b>there</b>')
    expect(container.querySelector('b')).toBeNull()
    expect([...container.querySelectorAll('.transcript-header')].map((header) => header.textContent)).toEqual([
      'Speaker 1\u00a0\u00a0\u00a0\u00a0-\u00a0\u00a0\u00a0\u00a00:01',
      'Speaker 2\u00a0\u00a0\u00a0\u00a0-\u00a0\u00a0\u00a0\u00a00:02',
    ])
    fireEvent.click(container.querySelector('[id="1-2"]')!)
    expect(props.onSeek).toHaveBeenCalledWith(2500)
    expect(props.onAutoScrollChange).toHaveBeenCalledWith(true)
    vi.mocked(props.onSeek).mockClear()
    fireEvent.click(container.querySelector('[id="1-header"]')!)
    fireEvent.click(container.querySelector('.transcript-header span')!)
    expect(props.onSeek).not.toHaveBeenCalled()
  })

  it.each([
    { switches: 'labels only', showSpeakers: true, showTimestamps: false, headers: ['Speaker 1', 'Speaker 2'] },
    { switches: 'timestamps only', showSpeakers: false, showTimestamps: true, headers: ['0:01', '0:02'] },
    { switches: 'neither', showSpeakers: false, showTimestamps: false, headers: [] },
  ])('turning the switches to $switches redraws the headers of a transcript on screen', async (row) => {
    const { props, rerender } = panel()
    const container = await shown()
    const headers = () => [...container.querySelectorAll('.transcript-header')].map((header) => header.textContent)
    expect(headers()).toHaveLength(2)
    rerender(<TranscriptPanel {...props} showSpeakers={row.showSpeakers} showTimestamps={row.showTimestamps} />)
    await vi.waitFor(() => expect(headers()).toEqual(row.headers))
  })

  it('marks the playing word on a new time without rebuilding, and again at once after a rename', async () => {
    const onTranscriptBuilt = vi.fn()
    const { props, rerender } = panel({ onTranscriptBuilt })
    const container = await shown()
    rerender(<TranscriptPanel {...props} onTranscriptBuilt={onTranscriptBuilt} currentTimeMs={1600} />)
    expect(container.querySelector('[data-active-word]')?.id).toBe('0-1')
    expect(onTranscriptBuilt).toHaveBeenCalledTimes(1)
    rerender(
      <TranscriptPanel
        {...props}
        onTranscriptBuilt={onTranscriptBuilt}
        currentTimeMs={1600}
        speakerNames={{ '0': 'Ada' }}
      />,
    )
    await vi.waitFor(() => expect(container.querySelector('.transcript-header')?.textContent).toContain('Ada'))
    await vi.waitFor(() => expect(container.querySelector('[data-active-word]')?.id).toBe('0-1'))
    expect([...container.querySelectorAll('[data-spoken]')].map((element) => element.id)).toEqual([
      '0-header',
      '0-0',
      '0-1',
    ])
    expect(onTranscriptBuilt).toHaveBeenCalledTimes(2)
  })

  it('puts a long transcript on screen a part at a time, and marks, scrolls to and seeks a word of the last part', async () => {
    // 6,000 words of 0.4 s, a sentence every 12 and a new speaker every 240.
    const long = Array.from({ length: 6000 }, (_, index) => ({
      text: index % 12 === 11 ? `word${index}.` : `word${index}`,
      start: index * 0.4,
      end: index * 0.4 + 0.3,
      speaker_id: Math.floor(index / 240) % 2,
    }))
    const playing = 5990
    // No layout here: the scroll area is 500 px high and every word lies far below it.
    const box = (top: number, height: number) => ({ top, bottom: top + height, height }) as DOMRect
    vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
      return this.dataset.testid === 'transcript-scroll' ? box(0, 500) : box(9000, 20)
    })
    const scrolledWith: (string | null)[] = []
    HTMLElement.prototype.scrollTo = function (this: HTMLElement) {
      scrolledWith.push(this.querySelector('[data-active-word]')?.id ?? null)
    }
    try {
      const { props, rerender } = panel({ transcript: long, currentTimeMs: playing * 400 + 100, autoScroll: true })
      const wordsOnScreen: number[] = []
      const watch = new MutationObserver(() =>
        wordsOnScreen.push(container.querySelectorAll('.transcript-block span[id]').length),
      )
      const container = screen.getByTestId('transcript-words')
      watch.observe(container, { childList: true })
      await shown()
      await waitFor(() => expect(container).toHaveAttribute('aria-busy', 'false'))
      watch.disconnect()
      // A screenful first, then the rest in later frames.
      expect(wordsOnScreen.length).toBeGreaterThan(2)
      expect(wordsOnScreen[0]).toBeLessThan(1000)
      expect(wordsOnScreen.at(-1)).toBe(6000)

      const last = container.querySelector(`[id$="-${playing}"]`)!
      expect(last).toHaveAttribute('data-active-word', 'true')
      expect(container.querySelectorAll('[data-active-word]')).toHaveLength(1)
      expect(container.querySelectorAll('.transcript-block span[data-spoken]')).toHaveLength(playing + 1)
      const lastBlock = last.parentElement!.id
      expect(container.querySelector(`[id="${lastBlock}-header"]`)).toHaveAttribute('data-spoken', 'true')
      expect(container.querySelector(`[id$="-${playing + 1}"]`)).not.toHaveAttribute('data-spoken')
      // Scrolled to once its word was there, not spent on the parts before it.
      expect(scrolledWith).toEqual([last.id])

      // Seeking back from the last part unmarks it; clicking one of its words seeks there.
      rerender(<TranscriptPanel {...props} currentTimeMs={10 * 400 + 100} />)
      expect(container.querySelectorAll('.transcript-block span[data-spoken]')).toHaveLength(11)
      expect(container.querySelector(`[id="${lastBlock}-header"]`)).not.toHaveAttribute('data-spoken')
      fireEvent.click(container.querySelector('[id$="-5999"]')!)
      expect(props.onSeek).toHaveBeenCalledWith(5999 * 400)
    } finally {
      vi.restoreAllMocks()
      delete (HTMLElement.prototype as Partial<HTMLElement>).scrollTo
    }
  })

  it('uses a cached build as it stands and reports nothing', async () => {
    const onTranscriptBuilt = vi.fn()
    const cachedTranscript = {
      html: '<p class="transcript-block" id="0"><span id="0-0">Cached </span></p>',
      wordTimestamps: [{ globalIndex: 0, startMs: 0, endMs: 500, blockIndex: 0 }],
      detectedSpeakers: [],
    }
    panel({ cachedTranscript, onTranscriptBuilt })
    expect((await shown()).textContent).toBe('Cached ')
    expect(onTranscriptBuilt).not.toHaveBeenCalled()
  })

  it('says when there is no transcript, and pauses auto-scroll on the wheel', () => {
    vi.useFakeTimers()
    try {
      const { props } = panel({ transcript: [] })
      expect(screen.getByText('No transcript available for this session.')).toBeInTheDocument()
      fireEvent.wheel(screen.getByTestId('transcript-scroll'))
      expect(props.onAutoScrollChange).toHaveBeenLastCalledWith(false)
      vi.advanceTimersByTime(4999)
      fireEvent.wheel(screen.getByTestId('transcript-scroll'))
      vi.advanceTimersByTime(4999)
      expect(props.onAutoScrollChange).not.toHaveBeenCalledWith(true)
      vi.advanceTimersByTime(1)
      expect(props.onAutoScrollChange).toHaveBeenLastCalledWith(true)
    } finally {
      vi.useRealTimers()
    }
  })
})
