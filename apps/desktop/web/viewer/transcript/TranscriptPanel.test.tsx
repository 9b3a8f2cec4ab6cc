import { fireEvent, render, screen } from '@testing-library/react'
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
