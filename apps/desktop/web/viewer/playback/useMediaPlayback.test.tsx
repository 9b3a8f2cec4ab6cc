import { act, render, renderHook } from '@testing-library/react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useMediaPlayback } from './useMediaPlayback'

const platform = vi.hoisted(() => ({ isDesktop: false }))
vi.mock('../../core/platform', () => platform)

let playing: HTMLMediaElement[]
beforeEach(() => {
  playing = []
  vi.spyOn(HTMLMediaElement.prototype, 'play').mockImplementation(function (this: HTMLMediaElement) {
    playing.push(this)
    this.dispatchEvent(new Event('play'))
    return Promise.resolve()
  })
  vi.spyOn(HTMLMediaElement.prototype, 'pause').mockImplementation(function (this: HTMLMediaElement) {
    this.dispatchEvent(new Event('pause'))
  })
  vi.spyOn(HTMLMediaElement.prototype, 'load').mockImplementation(() => {})
})
afterEach(() => {
  vi.restoreAllMocks()
  platform.isDesktop = false
})

const press = (key: string, init: KeyboardEventInit = {}, target: EventTarget = document.body) =>
  act(() => void target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init })))

function withDuration(element: HTMLMediaElement, seconds: number) {
  Object.defineProperty(element, 'duration', { configurable: true, value: seconds })
  act(() => void element.dispatchEvent(new Event('durationchange')))
}

describe('the media hook', () => {
  it('shows buffering from a play without data until the media plays, and again while it waits for more', () => {
    const { result } = renderHook(() => useMediaPlayback('https://media.test/a.webm', false))
    const media = result.current.mediaElement!
    const fire = (name: string) => act(() => void media.dispatchEvent(new Event(name)))
    act(() => result.current.handlePlay())
    expect(result.current.isBuffering).toBe(true)
    Object.defineProperty(media, 'paused', { configurable: true, value: false })
    fire('playing')
    expect(result.current.isBuffering).toBe(false)
    fire('waiting')
    expect(result.current.isBuffering).toBe(true)
    act(() => result.current.handlePause())
    expect(result.current.isBuffering).toBe(false)
  })

  it.each([
    { where: 'in the desktop host', isDesktop: true, sought: [2.5] },
    { where: 'in a browser', isDesktop: false, sought: [] },
  ])('$where, play from a pause seeks first to where the media stands: $sought', ({ isDesktop, sought }) => {
    platform.isDesktop = isDesktop
    const { result } = renderHook(() => useMediaPlayback('https://media.test/a.webm', false))
    const media = result.current.mediaElement!
    const seeks: number[] = []
    Object.defineProperty(media, 'readyState', { configurable: true, value: HTMLMediaElement.HAVE_ENOUGH_DATA })
    Object.defineProperty(media, 'currentTime', { configurable: true, get: () => 2.5, set: (at) => seeks.push(at) })
    act(() => result.current.handlePlay())
    expect(seeks).toEqual(sought)
    if (isDesktop) {
      expect(playing).toEqual([])
      act(() => void media.dispatchEvent(new Event('seeked')))
    }
    expect(playing).toEqual([media])
  })

  it('in the desktop host, a pause before the seek is done calls the play off', () => {
    platform.isDesktop = true
    const { result } = renderHook(() => useMediaPlayback('https://media.test/a.webm', false))
    const media = result.current.mediaElement!
    Object.defineProperty(media, 'readyState', { configurable: true, value: HTMLMediaElement.HAVE_ENOUGH_DATA })
    act(() => result.current.handlePlay())
    act(() => result.current.handlePause())
    act(() => void media.dispatchEvent(new Event('seeked')))
    expect([playing, result.current.isPlaying]).toEqual([[], false])
  })

  it('skips back to 0 from 4 seconds, and forward no further than the end', () => {
    const { result } = renderHook(() => useMediaPlayback('https://media.test/a.webm', false))
    withDuration(result.current.mediaElement!, 60)
    expect(result.current.mediaDurationMs).toBe(60_000)
    act(() => result.current.handleSeek(4000))
    act(() => result.current.handleSkipBack())
    expect(result.current.getCurrentTimeMs()).toBe(0)
    act(() => result.current.handleSeek(55_000))
    act(() => result.current.handleSkipForward())
    expect(result.current.getCurrentTimeMs()).toBe(60_000)
  })

  it('K plays and pauses; J and L skip; M mutes without moving the volume; modified keys do nothing', () => {
    const { result } = renderHook(() => useMediaPlayback('https://media.test/a.webm', false))
    press('k')
    expect(result.current.isPlaying).toBe(true)
    press('K', { shiftKey: true })
    expect(result.current.isPlaying).toBe(true)
    press('K')
    expect(result.current.isPlaying).toBe(false)
    act(() => result.current.handleVolumeChange(0.4))
    press('m')
    expect([result.current.isMuted, result.current.volume, result.current.mediaElement!.muted]).toEqual([
      true,
      0.4,
      true,
    ])
    press('l')
    expect(result.current.getCurrentTimeMs()).toBe(10_000)
    press('j')
    expect(result.current.getCurrentTimeMs()).toBe(0)
  })

  it('leaves K to fields that take typing, but not to buttons', () => {
    const { result } = renderHook(() => useMediaPlayback('https://media.test/a.webm', false))
    const { getByRole, getByTestId } = render(
      <div>
        <input aria-label="title" />
        <div data-testid="editor" contentEditable suppressContentEditableWarning>
          <p>notes</p>
        </div>
        <input type="button" value="go" />
      </div>,
    )
    const field = getByRole('textbox', { name: 'title' })
    field.focus()
    press('k', {}, field)
    const editor = getByTestId('editor').querySelector('p')!
    press('k', {}, editor)
    expect(result.current.isPlaying).toBe(false)
    const button = getByRole('button', { name: 'go' })
    button.focus()
    press('k', {}, button)
    expect(result.current.isPlaying).toBe(true)
  })

  it('volume 0 mutes and any level above unmutes; a new source keeps the rate and shows play', () => {
    const { result, rerender } = renderHook(({ url }) => useMediaPlayback(url, false), {
      initialProps: { url: 'https://media.test/a.webm' },
    })
    act(() => result.current.handleVolumeChange(0))
    expect(result.current.isMuted).toBe(true)
    act(() => result.current.handleVolumeChange(0.3))
    expect(result.current.isMuted).toBe(false)
    act(() => result.current.handlePlaybackRateChange(1.5))
    act(() => result.current.handlePlay())
    const first = result.current.mediaElement
    rerender({ url: 'https://media.test/b.mp3' })
    expect(result.current.mediaElement).not.toBe(first)
    expect(result.current.mediaElement!.playbackRate).toBe(1.5)
    expect(result.current.mediaElement!.volume).toBe(0.3)
    expect(result.current.isPlaying).toBe(false)
    expect(first!.getAttribute('src')).toBeNull()
  })

  it('publishes the time every 150 ms while playing, and 0 when the media ends', () => {
    vi.useFakeTimers()
    try {
      const { result } = renderHook(() => useMediaPlayback('https://media.test/a.webm', false))
      const listener = vi.fn()
      result.current.subscribeTime(listener)
      act(() => result.current.handlePlay())
      Object.defineProperty(result.current.mediaElement!, 'currentTime', { configurable: true, value: 1.2 })
      act(() => void vi.advanceTimersByTime(150))
      expect(result.current.getCurrentTimeMs()).toBe(1200)
      expect(listener).toHaveBeenCalledTimes(1)
      act(() => void result.current.mediaElement!.dispatchEvent(new Event('ended')))
      expect([result.current.getCurrentTimeMs(), result.current.isPlaying]).toEqual([0, false])
    } finally {
      vi.useRealTimers()
    }
  })
})
