// The waveform's peaks against the real local server: taken from the server and kept in the
// waveform cache per recording, asked for again while the server cannot give them yet, and
// made in the page only for a recording short enough when the server has none.
import { renderHook, waitFor } from '@testing-library/react'
import { vi } from 'vitest'
import { setLogThreshold } from '../../core/logger'
import { createWaveformCache } from '../../core/stores'
import { getUploadPresignedUrl } from '../../sessions'
import { uploadSpokenRecording, uploadUnreadableRecording } from '../../sessions/testing/recordingUploads'
import { withSignedInAccount } from '../../uploads/testing/uploadServer'
import { useWaveformPeaks, type WaveformPeaksInputs } from './useWaveformPeaks'
import { pageDecodeLimitMs } from './waveformSource'

const local = withSignedInAccount('Peaks')
let spoken: Awaited<ReturnType<typeof uploadSpokenRecording>>

beforeAll(async () => {
  spoken = await uploadSpokenRecording('Leaves', 2)
}, 120_000)

let requests: string[]
beforeEach(() => {
  setLogThreshold('error')
  vi.spyOn(console, 'error').mockImplementation(() => {})
  requests = []
  const realFetch = globalThis.fetch
  vi.spyOn(globalThis, 'fetch').mockImplementation((input, init) => {
    requests.push(new URL(input instanceof Request ? input.url : String(input)).pathname)
    return realFetch(input, init)
  })
})
afterEach(() => vi.restoreAllMocks())

const waveformPath = (uploadId: string) => `/self/uploads/${uploadId}/waveform`
const recordingPath = (uploadId: string) => `/storage/files/${uploadId}`

function peaksOf(inputs: WaveformPeaksInputs) {
  return renderHook((props: WaveformPeaksInputs) => useWaveformPeaks(props), { initialProps: inputs })
}

describe("the waveform's peaks against the local server", () => {
  it('come from the server without the recording, are cached for it, and the cached ones ask nothing', async () => {
    const audioUrl = await getUploadPresignedUrl(spoken.uploadId)
    const cache = createWaveformCache()
    const onPeaksComputed = vi.fn((peaks: Float32Array, seconds: number) =>
      cache.getState().setPeaks('session-1', peaks, seconds),
    )
    const first = peaksOf({
      uploadId: spoken.uploadId,
      audioUrl,
      durationMs: spoken.seconds * 1000,
      cachedPeaks: null,
      onPeaksComputed,
    })
    await waitFor(() => expect(first.result.current.phase).toBe('done'), { timeout: 180_000 })
    expect(first.result.current.peaks).toHaveLength(8000)
    expect(Math.max(...first.result.current.peaks)).toBeGreaterThan(0.1)
    expect(requests).toContain(waveformPath(spoken.uploadId))
    expect(requests).not.toContain(recordingPath(spoken.uploadId))
    // A new bookmark or the media's own duration arriving loads nothing again.
    const asked = requests.length
    first.rerender({
      uploadId: spoken.uploadId,
      audioUrl,
      durationMs: spoken.seconds * 1000 + 40,
      cachedPeaks: null,
      onPeaksComputed: vi.fn(),
    })
    expect(requests).toHaveLength(asked)
    expect(onPeaksComputed).toHaveBeenCalledTimes(1)

    const cached = cache.getState().getPeaks('session-1')
    expect(cached?.peaks).toEqual(first.result.current.peaks)
    expect(cached?.duration).toBeCloseTo(spoken.seconds, 0)
    requests = []
    const again = peaksOf({
      uploadId: spoken.uploadId,
      audioUrl,
      durationMs: spoken.seconds * 1000,
      cachedPeaks: cached,
    })
    expect(again.result.current.phase).toBe('done')
    expect(again.result.current.peaks).toEqual(first.result.current.peaks)
    expect(requests).toEqual([])
  }, 240_000)

  it('keeps loading while the server cannot answer yet, and asks again until it can', async () => {
    await local.server.api('POST', '/__test/faults', { path: waveformPath(spoken.uploadId), status: 429, count: 2 })
    const phases: string[] = []
    const { result } = renderHook(() => {
      const state = useWaveformPeaks({
        uploadId: spoken.uploadId,
        audioUrl: 'http://127.0.0.1:9/never-fetched.wav',
        durationMs: spoken.seconds * 1000,
        cachedPeaks: null,
      })
      phases.push(state.phase)
      return state
    })
    await waitFor(() => expect(result.current.phase).toBe('done'), { timeout: 60_000 })
    expect(phases).toContain('processing')
    expect(requests.filter((path) => path === waveformPath(spoken.uploadId))).toHaveLength(3)
    expect(requests).not.toContain('/never-fetched.wav')
  }, 120_000)

  it.each([
    { recording: 'a short one', durationMs: 60_000, decodedInPage: true },
    { recording: 'a three-hour one', durationMs: 3 * 3600_000, decodedInPage: false },
  ])(
    'without server peaks, the page decodes the recording only when it is $recording',
    async ({ durationMs, decodedInPage }) => {
      expect(durationMs > pageDecodeLimitMs).toBe(!decodedInPage)
      const broken = await uploadUnreadableRecording('Broken', durationMs)
      const audioUrl = await getUploadPresignedUrl(broken)
      const { result } = peaksOf({ uploadId: broken, audioUrl, durationMs, cachedPeaks: null })
      // The page cannot decode these bytes either: no waveform, without a spinner.
      await waitFor(() => expect(result.current.phase).toBe('unavailable'), { timeout: 180_000 })
      expect(requests).toContain(waveformPath(broken))
      expect(requests.includes(recordingPath(broken))).toBe(decodedInPage)
    },
    240_000,
  )
})
