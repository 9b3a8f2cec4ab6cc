import { act, render, renderHook } from '@testing-library/react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { setLogThreshold } from '../../core/logger'
import { useCaptionTrackUrl } from './useCaptionTrackUrl'
import { VideoPanel } from './VideoPanel'

// jsdom's <track> has no TextTrack: each element gets a stand-in holding only its mode.
const trackModes = new WeakMap<HTMLTrackElement, { mode: string }>()
beforeEach(() => {
  Object.defineProperty(HTMLTrackElement.prototype, 'track', {
    configurable: true,
    get(this: HTMLTrackElement) {
      if (!trackModes.has(this)) trackModes.set(this, { mode: 'disabled' })
      return trackModes.get(this)
    },
  })
})
afterEach(() => {
  Reflect.deleteProperty(HTMLTrackElement.prototype, 'track')
  Reflect.deleteProperty(document, 'fullscreenElement')
})

function parkedVideo() {
  const parking = document.body.appendChild(document.createElement('div'))
  const video = parking.appendChild(document.createElement('video'))
  return { parking, video }
}
const setFullscreen = (element: Element | null) => {
  Object.defineProperty(document, 'fullscreenElement', { configurable: true, value: element })
  document.dispatchEvent(new Event('fullscreenchange'))
}
const overlay = (visible: boolean) => ({
  activeSentence: 'Hello there',
  fontSize: 'medium' as const,
  position: 'bottom' as const,
  visible,
})

describe('the video panel', () => {
  it('shows the shared element and hands it back to where it waited, still in the document', () => {
    const { parking, video } = parkedVideo()
    const { unmount, getByRole } = render(<VideoPanel mediaElement={video} captionTrackUrl={null} />)
    expect(getByRole('group', { name: 'Video player' })).toContainElement(video)
    expect(video.style.objectFit).toBe('contain')
    unmount()
    expect(video.parentElement).toBe(parking)
    const again = render(<VideoPanel mediaElement={video} captionTrackUrl={null} />)
    expect(again.getByRole('group', { name: 'Video player' })).toContainElement(video)
  })

  it('plays on a click when paused, pauses when playing, and only warns when play is refused', async () => {
    const { video } = parkedVideo()
    setLogThreshold('warn')
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
    const play = vi.spyOn(video, 'play').mockRejectedValue(new DOMException('not allowed', 'NotAllowedError'))
    render(<VideoPanel mediaElement={video} captionTrackUrl={null} />)
    video.click()
    expect(play).toHaveBeenCalledOnce()
    await vi.waitFor(() => expect(warn.mock.calls.flat().join(' ')).toContain('video play() rejected'))
    Object.defineProperty(video, 'paused', { configurable: true, value: false })
    const pause = vi.spyOn(video, 'pause').mockImplementation(() => {})
    video.click()
    expect(pause).toHaveBeenCalledOnce()
    warn.mockRestore()
  })

  it('adds a captions track that shows only in full screen with captions on, and takes it out again', () => {
    const { video } = parkedVideo()
    const { rerender, unmount } = render(
      <VideoPanel mediaElement={video} captionTrackUrl="blob:captions" captionOverlay={overlay(true)} />,
    )
    const track = video.querySelector('track')!
    expect([track.kind, track.label, track.getAttribute('src')]).toEqual(['captions', 'Captions', 'blob:captions'])
    expect(track.track.mode).toBe('disabled')
    act(() => setFullscreen(video))
    expect(track.track.mode).toBe('showing')
    act(() => setFullscreen(null))
    expect(track.track.mode).toBe('disabled')

    rerender(<VideoPanel mediaElement={video} captionTrackUrl="blob:captions" captionOverlay={overlay(false)} />)
    act(() => setFullscreen(video))
    expect(video.querySelector('track')!.track.mode).toBe('disabled')
    unmount()
    expect(video.querySelector('track')).toBeNull()
  })

  it('adds no track without cues and draws the overlay only while it is visible', () => {
    const { video } = parkedVideo()
    const { rerender, queryByTestId } = render(
      <VideoPanel mediaElement={video} captionTrackUrl={null} captionOverlay={overlay(true)} />,
    )
    expect(video.querySelector('track')).toBeNull()
    expect(queryByTestId('caption-line')).toHaveTextContent('Hello there')
    rerender(<VideoPanel mediaElement={video} captionTrackUrl={null} captionOverlay={overlay(false)} />)
    expect(queryByTestId('caption-overlay')).toBeNull()
  })
})

describe('the caption track URL', () => {
  it('is revoked when the words change and when it goes away; no words give none', () => {
    let made = 0
    const create = vi.spyOn(URL, 'createObjectURL').mockImplementation(() => `blob:vtt-${++made}`)
    const revoke = vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => {})
    const first = [{ text: 'Hello', start: 0, end: 1 }]
    const { result, rerender, unmount } = renderHook(({ words }) => useCaptionTrackUrl(words), {
      initialProps: { words: first },
    })
    expect(result.current).toBe('blob:vtt-1')
    rerender({ words: first })
    expect(create).toHaveBeenCalledTimes(1)
    rerender({ words: [{ text: 'Bye', start: 0, end: 1 }] })
    expect(result.current).toBe('blob:vtt-2')
    expect(revoke).toHaveBeenCalledWith('blob:vtt-1')
    rerender({ words: [] })
    expect(result.current).toBeNull()
    expect(revoke).toHaveBeenCalledWith('blob:vtt-2')
    rerender({ words: first })
    unmount()
    expect(revoke).toHaveBeenLastCalledWith('blob:vtt-3')
    create.mockRestore()
    revoke.mockRestore()
  })
})
