import type { UploadStatusInfo } from '../../uploads'
import {
  completionRedirectMs,
  startTranscriptionPoll,
  transcriptionPollCapMs,
  transcriptionPollMs,
  transcriptionProgress,
  type TranscriptionPollHooks,
} from './transcriptionPoll'

type Answer = Partial<UploadStatusInfo> | Error

function harness(answers: Answer[], current = { value: true }) {
  const statuses: string[] = []
  const hooks = {
    getStatus: vi.fn(async () => {
      const next = answers.shift() ?? {}
      if (next instanceof Error) throw next
      return { status: 'processing', abstract: null, sollwickProjectStatus: null, ...next }
    }),
    setStatus: vi.fn((text: string) => statuses.push(text)),
    onEnd: vi.fn(),
    onRedirect: vi.fn(),
    onCheckFailed: vi.fn(),
    isCurrent: () => current.value,
  } satisfies TranscriptionPollHooks
  const stop = startTranscriptionPoll('up-1', hooks)
  const polls = async (count: number) => {
    for (let index = 0; index < count; index += 1) await vi.advanceTimersByTimeAsync(transcriptionPollMs)
  }
  return { hooks, statuses, stop, polls }
}

beforeEach(() => {
  vi.useFakeTimers()
})
afterEach(() => {
  vi.useRealTimers()
})

describe('following a transcription', () => {
  it.each([
    [1, 5],
    [2, 10],
    [7, 35],
    [19, 95],
    [40, 95],
  ])('shows %i successful polls as %i %%', (polls, percent) => {
    expect(transcriptionProgress(polls)).toBe(percent)
  })

  it('asks first 5 s after the start, completes on an abstract and returns home 1.5 s later', async () => {
    const { hooks, statuses, polls } = harness([{}, { abstract: 'About cells.' }])
    await vi.advanceTimersByTimeAsync(transcriptionPollMs - 1)
    expect(hooks.getStatus).not.toHaveBeenCalled()
    await vi.advanceTimersByTimeAsync(1)
    await polls(1)
    expect(statuses).toEqual(['Transcribing...5%', 'Transcription complete!'])
    expect(hooks.onEnd).toHaveBeenCalledWith('complete')
    await vi.advanceTimersByTimeAsync(completionRedirectMs - 1)
    expect(hooks.onRedirect).not.toHaveBeenCalled()
    await vi.advanceTimersByTimeAsync(1)
    expect(hooks.onRedirect).toHaveBeenCalledTimes(1)
    await polls(3)
    expect(hooks.getStatus).toHaveBeenCalledTimes(2)
  })

  it('counts failures in a row only, and ends at the third', async () => {
    const down = new Error('down')
    const { hooks, statuses, polls } = harness([down, down, {}, down, down, down])
    await polls(5)
    expect(hooks.onEnd).not.toHaveBeenCalled()
    expect(statuses).toEqual(['Transcribing...5%'])
    await polls(1)
    expect(hooks.onEnd).toHaveBeenCalledWith('checksFailed')
    expect(statuses.at(-1)).toBe('Status check failed - your file is still being processed.')
    expect(hooks.onCheckFailed).toHaveBeenCalledTimes(5)
    await polls(2)
    expect(hooks.getStatus).toHaveBeenCalledTimes(6)
  })

  it('ends on a failed transcription instead of polling forever', async () => {
    const { hooks, statuses, polls } = harness([{}, { status: 'failed' }])
    await polls(4)
    expect(hooks.onEnd).toHaveBeenCalledWith('failed')
    expect(statuses.at(-1)).toBe('Transcription failed.')
    expect(hooks.getStatus).toHaveBeenCalledTimes(2)
  })

  it('gives up after the time cap', async () => {
    const { hooks, statuses } = harness([])
    await vi.advanceTimersByTimeAsync(transcriptionPollCapMs + transcriptionPollMs)
    expect(hooks.onEnd).toHaveBeenCalledWith('timedOut')
    expect(statuses.at(-1)).toBe('Transcription is taking longer than expected - your file is still being processed.')
    const asked = hooks.getStatus.mock.calls.length
    await vi.advanceTimersByTimeAsync(transcriptionPollMs * 3)
    expect(hooks.getStatus).toHaveBeenCalledTimes(asked)
  })

  it('ends quietly when stopped, even after completion, and after a change of user', async () => {
    const stopped = harness([{ abstract: 'Done.' }])
    await stopped.polls(1)
    stopped.stop()
    await vi.advanceTimersByTimeAsync(completionRedirectMs)
    expect(stopped.hooks.onRedirect).not.toHaveBeenCalled()

    const current = { value: true }
    const signedOut = harness([{}, { abstract: 'Done.' }], current)
    await signedOut.polls(1)
    current.value = false
    await signedOut.polls(3)
    expect(signedOut.hooks.getStatus).toHaveBeenCalledTimes(1)
    expect(signedOut.hooks.onEnd).not.toHaveBeenCalled()
  })
})
