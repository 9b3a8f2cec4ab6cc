// The waveform client against the real local server: a spoken recording's peaks as the server
// reads them, and the answers for what has none.
import { vi } from 'vitest'
import { setLogThreshold } from '../../core/logger'
import { createAccount, signInAs, type TestAccount } from '../../test/localServer'
import { uploadFile } from '../../uploads'
import { withSignedInAccount } from '../../uploads/testing/uploadServer'
import { uploadSpokenRecording, uploadUnreadableRecording } from '../testing/recordingUploads'
import { getUploadWaveform, type UploadWaveformAnswer } from './waveformApi'

const local = withSignedInAccount('Wave')

beforeEach(() => {
  // A 404 or 422 is logged by the HTTP client as any failed call is.
  setLogThreshold('warn')
  vi.spyOn(console, 'error').mockImplementation(() => {})
})
afterEach(() => vi.restoreAllMocks())

/** Asks until the server has read the recording, as the waveform does. */
async function settledWaveform(uploadId: string): Promise<UploadWaveformAnswer> {
  let answer: UploadWaveformAnswer = { state: 'pending' }
  await vi.waitFor(
    async () => {
      answer = await getUploadWaveform(uploadId)
      expect(answer.state).not.toBe('pending')
    },
    { timeout: 180_000, interval: 250 },
  )
  return answer
}

const loudest = (peaks: Float32Array, from: number, to: number) =>
  Math.max(...peaks.subarray(Math.floor(from), Math.ceil(to)))

describe('the waveform client against the local server', () => {
  it("gives the server's 8,000 peaks of a spoken recording, the speech far taller than the silence", async () => {
    const spoken = await uploadSpokenRecording('Plants', 3)
    const answer = await settledWaveform(spoken.uploadId)
    if (answer.state !== 'ready') throw new Error(`no peaks: ${JSON.stringify(answer)}`)
    expect(answer.peaks).toHaveLength(8000)
    expect(answer.duration).toBeCloseTo(spoken.seconds, 0)
    const bin = (seconds: number) => (seconds / spoken.seconds) * 8000
    const speech = loudest(answer.peaks, 0, bin(spoken.speechSeconds))
    const silence = loudest(answer.peaks, bin(spoken.speechSeconds + 0.5), 8000)
    expect(speech).toBeGreaterThan(0.1)
    expect(speech).toBeGreaterThanOrEqual(4 * silence)
  }, 240_000)

  it('says there are none for a recording no decoder reads, a document and a stranger', async () => {
    const broken = await uploadUnreadableRecording('Broken', 60_000)
    expect(await settledWaveform(broken)).toEqual({ state: 'none', status: 422 })

    const document = await uploadFile({
      file: new File(['%PDF-1.4 not much of a document'], 'notes.pdf', { type: 'application/pdf' }),
      title: 'Notes',
      filename: 'notes.pdf',
      durationMs: null,
    })
    expect(await getUploadWaveform(document)).toEqual({ state: 'none', status: 404 })

    let stranger: TestAccount | undefined
    try {
      stranger = await createAccount(local.server, 'Stan')
      await signInAs(local.server, stranger)
      expect(await getUploadWaveform(broken)).toEqual({ state: 'none', status: 404 })
    } finally {
      await signInAs(local.server, local.account)
    }
  }, 240_000)

  it('asks again later when the server is busy', async () => {
    const spoken = await uploadSpokenRecording('Busy', 1)
    await settledWaveform(spoken.uploadId)
    const answer = await local.server.api('POST', '/__test/faults', {
      path: `/self/uploads/${spoken.uploadId}/waveform`,
      status: 429,
    })
    expect(answer.status).toBe(200)
    expect(await getUploadWaveform(spoken.uploadId)).toEqual({ state: 'pending' })
    expect((await getUploadWaveform(spoken.uploadId)).state).toBe('ready')
  }, 240_000)
})
