import { act, renderHook, screen } from '@testing-library/react'
import { useRef } from 'react'
import { Toaster } from 'sonner'
import { setPodiumOnline } from '../../e2e/lib/podiums.mjs'
import { renderWithProviders } from '../../test/render'
import { callAs, signInAs, withLocalServer, type LocalServer } from '../../test/localServer'
import { getSessionDetail } from '../../sessions'
import { getPodium, startPodiumRecording, stopPodiumRecording } from '../api/podiumApi'
import { InstructorStopwatch, type InstructorStopwatchHandle } from '../components/InstructorStopwatch'
import { useInstructorStore } from '../store/InstructorStore'
import { podiumScene } from '../testing/podiumScene'
import { usePodiumSessionArrival } from './usePodiumSessionArrival'
import { formatLimitTime, podiumMaxRecordingSeconds, useRecordingLifecycle } from './useRecordingLifecycle'
import { watchdogPollMs } from './watchdogRules'

// The recording and session calls are the real server's; the spies only count them.
vi.mock('../api/podiumApi', async (importOriginal) => {
  const real = await importOriginal<typeof import('../api/podiumApi')>()
  return {
    ...real,
    startPodiumRecording: vi.fn(real.startPodiumRecording),
    stopPodiumRecording: vi.fn(real.stopPodiumRecording),
  }
})
vi.mock('../../sessions', async (importOriginal) => {
  const real = await importOriginal<typeof import('../../sessions')>()
  return { ...real, getSessionDetail: vi.fn(real.getSessionDetail) }
})
const starts = vi.mocked(startPodiumRecording)
const stops = vi.mocked(stopPodiumRecording)
const looks = vi.mocked(getSessionDetail)

let server: LocalServer
withLocalServer((started) => (server = started))
let scene: Awaited<ReturnType<typeof podiumScene>>

type Lifecycle = ReturnType<typeof useRecordingLifecycle>
let lifecycle: Lifecycle
let stopwatch: InstructorStopwatchHandle | null

function Harness({ podiumId }: { podiumId: string }) {
  const stopwatchRef = useRef<InstructorStopwatchHandle>(null)
  const recordingId = useInstructorStore((state) => state.recordingId)
  const isRecording = useInstructorStore((state) => state.isRecording)
  lifecycle = useRecordingLifecycle({
    selectedPodiumId: podiumId,
    recordingId,
    isRecording,
    streamName: 'Limits',
    sharedFolderId: null,
    stopwatchRef,
    restartPreview: async () => true,
    onTakeoverConfirmed: async () => true,
  })
  return (
    <>
      <InstructorStopwatch
        ref={(handle) => {
          stopwatchRef.current = handle
          stopwatch = handle
        }}
        maxSeconds={podiumMaxRecordingSeconds}
        onMaxTimeReached={lifecycle.handleMaxTimeReached}
      />
      <Toaster />
    </>
  )
}

const state = () => useInstructorStore.getState()
const podiumStatus = async (podiumId: string) => (await getPodium(podiumId)).status
const settle = () => vi.waitFor(() => expect(lifecycle.recordingToggleBusy).toBe(false), { timeout: 30_000 })

beforeEach(async () => {
  scene = await podiumScene(server)
  await signInAs(server, scene.ann)
  state().reset()
  starts.mockClear()
  stops.mockClear()
  looks.mockClear()
  renderWithProviders(<Harness podiumId={scene.roomOne.id} />)
})

describe('the recording lifecycle', () => {
  it.each([
    [10_800_000, '03:00:00'],
    [10_800_999, '03:00:00'],
    [11_400_000, '03:10:00'],
  ])('writes the limit time %d ms as %s', (ms, text) => {
    expect(formatLimitTime(ms)).toBe(text)
  })

  it('starts once however quickly Start is pressed twice', async () => {
    act(() => {
      lifecycle.handleToggleRecording()
      lifecycle.handleToggleRecording()
    })
    await settle()
    expect(starts).toHaveBeenCalledTimes(1)
    expect(starts).toHaveBeenCalledWith({ podiumId: scene.roomOne.id, title: 'Limits', folderId: null })
    expect(state()).toMatchObject({ isRecording: true, recordingId: expect.any(String) })
    expect(stopwatch?.isRunning()).toBe(true)
  })

  it("opens the take-over confirmation, and nothing else, when another user's recording holds the podium", async () => {
    await callAs(server, scene.ben, 'POST', '/self/sessions/start-podium-recording', {
      podiumId: scene.roomOne.id,
      title: 'Theirs',
    })
    await act(async () => lifecycle.handleToggleRecording())
    await settle()
    expect(lifecycle.preemptConfirmOpen).toBe(true)
    expect(state().recordingId).toBeNull()
    expect(document.querySelector('[data-sonner-toast]')).toBeNull()
  })

  it('at three hours pauses the recording and then refuses to resume it', async () => {
    await act(async () => lifecycle.handleToggleRecording())
    await settle()
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] })
    try {
      act(() => stopwatch?.restore(podiumMaxRecordingSeconds * 1000 - 1_000, true))
      act(() => void vi.advanceTimersByTime(1_000))
      // The toaster shows what the limit said on a timer of its own.
      act(() => void vi.advanceTimersByTime(100))
    } finally {
      vi.useRealTimers()
    }
    expect(
      await screen.findByText('Time limit reached at 03:00:00. Recording paused. End the session to save it.'),
    ).toBeInTheDocument()
    await settle()
    expect(lifecycle.maxTimeReached).toBe(true)
    expect(state().isRecording).toBe(false)
    expect(await podiumStatus(scene.roomOne.id)).toBe('paused')
    await act(async () => lifecycle.handlePauseToggle())
    expect(
      await screen.findByText('Time limit reached, so this recording cannot be resumed. End the session to save it.'),
    ).toBeInTheDocument()
    expect(await podiumStatus(scene.roomOne.id)).toBe('paused')
  })

  it('resumes an own session paused 3 h 10 min after its start at 03:10:00, and its resume hits the limit at once', async () => {
    const sessionId = (
      await callAs(server, scene.ann, 'POST', '/self/sessions/start-podium-recording', {
        podiumId: scene.roomOne.id,
        title: 'Long',
      })
    ).json.data.sessionId as string
    await callAs(server, scene.ann, 'POST', `/self/sessions/${sessionId}/pause-podium-recording`, {
      podiumId: scene.roomOne.id,
    })
    const startedAt = new Date(Date.now() - (3 * 60 + 10) * 60_000).toISOString()
    act(() => lifecycle.resumeOwnSession({ sessionId, startedAt, paused: true }))
    expect(screen.getByTestId('instructor-stopwatch-display')).toHaveTextContent('03:10:00')
    expect(stopwatch?.isRunning()).toBe(false)
    await act(async () => lifecycle.handlePauseToggle())
    await screen.findByText(/^Time limit reached at 03:10:00/)
    await vi.waitFor(async () => expect(await podiumStatus(scene.roomOne.id)).toBe('paused'), { timeout: 30_000 })
    await settle()
    expect(state().isRecording).toBe(false)
  })

  it('follows a pause and a resume made elsewhere, but not a look asked before its own last command settled', async () => {
    const askedBeforeStart = Date.now() - 1
    await act(async () => lifecycle.handleToggleRecording())
    await settle()
    act(() => lifecycle.followPausedState(true, askedBeforeStart))
    expect(state().isRecording).toBe(true)

    act(() => lifecycle.followPausedState(true, Date.now() + 1))
    expect(state().isRecording).toBe(false)
    expect(stopwatch?.isRunning()).toBe(false)
    act(() => lifecycle.followPausedState(false, Date.now() + 1))
    expect(state().isRecording).toBe(true)
    expect(stopwatch?.isRunning()).toBe(true)
  })

  it('keeps the recording when ending fails, and the delete confirmation open when deleting fails', async () => {
    await act(async () => lifecycle.handleToggleRecording())
    await settle()
    const recordingId = state().recordingId
    await setPodiumOnline(server, scene.roomOne.id, false)
    act(() => lifecycle.handleToggleRecording())
    expect(lifecycle.endSessionConfirmOpen).toBe(true)
    await act(async () => lifecycle.handleConfirmEndSession())
    await screen.findByText('Could not stop recording.')
    expect(lifecycle.endSessionConfirmOpen).toBe(false)
    expect(lifecycle.showProcessingDialog).toBe(false)
    expect(state()).toMatchObject({ recordingId, isRecording: true })

    act(() => lifecycle.handleDiscard())
    await act(async () => lifecycle.handleConfirmDiscard())
    await screen.findByText('Could not discard recording.')
    expect(lifecycle.discardConfirmOpen).toBe(true)
    expect(state().recordingId).toBe(recordingId)

    await setPodiumOnline(server, scene.roomOne.id, true)
    await act(async () => lifecycle.handleConfirmDiscard())
    expect(state()).toMatchObject({ recordingId: null, isRecording: false })
    expect(lifecycle.discardConfirmOpen).toBe(false)
    expect(screen.getByTestId('instructor-stopwatch-display')).toHaveTextContent('0:00')
    expect(await podiumStatus(scene.roomOne.id)).toBe('standby')
  })

  it('ends once however quickly End session is confirmed twice, and opens the processing dialog for that recording', async () => {
    await act(async () => lifecycle.handleToggleRecording())
    await settle()
    const recordingId = state().recordingId
    act(() => lifecycle.handleToggleRecording())
    expect(lifecycle.endSessionConfirmOpen).toBe(true)
    act(() => {
      void lifecycle.handleConfirmEndSession()
      void lifecycle.handleConfirmEndSession()
    })
    await settle()
    expect(stops).toHaveBeenCalledTimes(1)
    expect(stops).toHaveBeenCalledWith(recordingId, scene.roomOne.id)
    expect(state()).toMatchObject({ recordingId: null, isRecording: false })
    expect(lifecycle).toMatchObject({ showProcessingDialog: true, processingSessionId: recordingId })
    expect(document.querySelector('[data-sonner-toast]')).toBeNull()
  })
})

describe('the processing dialog', () => {
  // Captured before any test fakes the clock: the waits for the server's own work.
  const realTimeout = globalThis.setTimeout
  afterEach(() => {
    vi.useRealTimers()
  })

  const savedOnServer = async (sessionId: string) => {
    const answer = await callAs(server, scene.ann, 'GET', `/self/sessions/${sessionId}`)
    const uploads: { uploadSource?: string }[] = answer.json?.data?.uploads ?? []
    return answer.status === 200 && uploads.some((upload) => upload.uploadSource === 'podium')
  }
  async function untilSaved(sessionId: string) {
    const deadline = Date.now() + 60_000
    while (!(await savedOnServer(sessionId))) {
      if (Date.now() > deadline) throw new Error(`the podium never saved ${sessionId}`)
      await new Promise((resolve) => realTimeout(resolve, 250))
    }
  }

  /** One look at the session: the clock moves on 10 s, and the answer is in. */
  async function look() {
    const before = looks.mock.calls.length
    await act(async () => void vi.advanceTimersByTime(watchdogPollMs))
    expect(looks.mock.calls.length).toBe(before + 1)
    await act(async () => {
      await looks.mock.results[before]?.value.catch(() => {})
    })
  }

  it('stays until the ended recording is a session with its upload stored, then closes at the next look', async () => {
    await act(async () => lifecycle.handleToggleRecording())
    await settle()
    const sessionId = state().recordingId as string
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] })
    act(() => lifecycle.handleToggleRecording())
    await act(async () => lifecycle.handleConfirmEndSession())
    expect(lifecycle.showProcessingDialog).toBe(true)
    // The podium saves on a thread of its own; the dialog waits for a look at the session.
    await untilSaved(sessionId)
    expect(looks).not.toHaveBeenCalled()
    expect(lifecycle.showProcessingDialog).toBe(true)
    await look()
    expect(looks).toHaveBeenCalledWith(sessionId)
    expect(lifecycle.showProcessingDialog).toBe(false)
    await act(async () => void vi.advanceTimersByTime(watchdogPollMs * 3))
    expect(looks).toHaveBeenCalledTimes(1)
  })

  it('keeps looking, one request at a time, while there is no such session, and stops once it is not asked to', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] })
    const saved = vi.fn()
    const hook = renderHook((props: { sessionId: string | null }) => usePodiumSessionArrival(props.sessionId, saved), {
      initialProps: { sessionId: crypto.randomUUID() as string | null },
    })
    await look()
    await look()
    await look()
    expect(saved).not.toHaveBeenCalled()
    hook.rerender({ sessionId: null })
    await act(async () => void vi.advanceTimersByTime(watchdogPollMs * 3))
    expect(looks).toHaveBeenCalledTimes(3)
  })
})
