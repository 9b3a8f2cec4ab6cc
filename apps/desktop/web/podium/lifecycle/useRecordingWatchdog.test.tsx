import { act, renderHook } from '@testing-library/react'
import { setPodiumOnline } from '../../e2e/lib/podiums.mjs'
import { callAs, signInAs, withLocalServer, type LocalServer } from '../../test/localServer'
import { getPodium } from '../api/podiumApi'
import { podiumScene } from '../testing/podiumScene'
import { useRecordingWatchdog } from './useRecordingWatchdog'
import { postStopPollLimit, watchdogPollMs, type WatchdogAlert } from './watchdogRules'

// The podium's answers are the real server's; only the watchdog's clock is the test's.
vi.mock('../api/podiumApi', async (importOriginal) => {
  const real = await importOriginal<typeof import('../api/podiumApi')>()
  return { ...real, getPodium: vi.fn(real.getPodium) }
})
const asked = vi.mocked(getPodium)

let server: LocalServer
withLocalServer((started) => (server = started))
let scene: Awaited<ReturnType<typeof podiumScene>>

beforeEach(async () => {
  scene = await podiumScene(server)
  await signInAs(server, scene.ann)
  asked.mockClear()
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] })
})
afterEach(() => {
  vi.useRealTimers()
})

const start = async (podiumId: string, title = 'Watched') => {
  const answer = await callAs(server, scene.ann, 'POST', '/self/sessions/start-podium-recording', { podiumId, title })
  expect(answer.status).toBe(201)
  return answer.json.data.sessionId as string
}
const stop = (sessionId: string, podiumId: string) =>
  callAs(server, scene.ann, 'POST', `/self/sessions/${sessionId}/stop-podium-recording`, { podiumId })
const reportError = async (podiumId: string, sessionId: string, stage: string) => {
  const answer = await server.api('POST', `/__test/podiums/${podiumId}/device-error`, { sessionId, stage })
  expect(answer.status).toBe(200)
}

function watch(podiumId: string | null, recordingId: string | null) {
  const alerts: WatchdogAlert[] = []
  const pausedStates: { paused: boolean; askedAt: number }[] = []
  const hook = renderHook(
    (props: { podiumId: string | null; recordingId: string | null }) =>
      useRecordingWatchdog({
        ...props,
        onAlert: (alert) => alerts.push(alert),
        onPausedState: (paused, askedAt) => pausedStates.push({ paused, askedAt }),
      }),
    { initialProps: { podiumId, recordingId } },
  )
  return { alerts, pausedStates, hook }
}

/** One poll: the clock moves on 10 s, and the answer is in and weighed. */
async function poll() {
  const before = asked.mock.calls.length
  await act(async () => void vi.advanceTimersByTime(watchdogPollMs))
  expect(asked.mock.calls.length).toBe(before + 1)
  await act(async () => {
    await asked.mock.results[before]?.value.catch(() => {})
  })
}

const kinds = (alerts: WatchdogAlert[]) => alerts.map((alert) => alert.kind)

describe('the recording watchdog', () => {
  it('shows the podium offline after two offline answers, not one, and hides it on the next online one', async () => {
    const sessionId = await start(scene.roomOne.id)
    const { hook, alerts } = watch(scene.roomOne.id, sessionId)
    await setPodiumOnline(server, scene.roomOne.id, false)
    await poll()
    expect(hook.result.current.podiumOffline).toBe(false)
    await poll()
    expect(hook.result.current.podiumOffline).toBe(true)
    await setPodiumOnline(server, scene.roomOne.id, true)
    await poll()
    expect(hook.result.current.podiumOffline).toBe(false)
    expect(alerts).toEqual([])
  })

  it('alerts a device error about this recording once per time it was reported, and never one about another', async () => {
    const sessionId = await start(scene.roomOne.id)
    const { alerts } = watch(scene.roomOne.id, sessionId)
    await reportError(scene.roomOne.id, 'someone-else', 'upload')
    await poll()
    expect(alerts).toEqual([])
    await reportError(scene.roomOne.id, sessionId, 'camera')
    await poll()
    await poll()
    expect(alerts).toEqual([
      { kind: 'deviceError', deviceError: expect.objectContaining({ sessionId, stage: 'camera' }) },
    ])
  })

  it('tells each look at the recording whether it is paused, with when that look was asked for', async () => {
    const sessionId = await start(scene.roomOne.id)
    const { pausedStates } = watch(scene.roomOne.id, sessionId)
    await poll()
    await callAs(server, scene.ann, 'POST', `/self/sessions/${sessionId}/pause-podium-recording`, {
      podiumId: scene.roomOne.id,
    })
    const pausedAt = Date.now()
    await poll()
    expect(pausedStates.map((state) => state.paused)).toEqual([false, true])
    expect(pausedStates[1]?.askedAt).toBeGreaterThanOrEqual(pausedAt)
  })

  it('tells the owner of a recording the podium wrote nothing of that nothing was recorded', async () => {
    const answer = await server.api('POST', `/__test/podiums/${scene.roomOne.id}/start-recording`, {
      user: scene.ann.email,
      writesNothing: true,
    })
    expect(answer.status).toBe(201)
    const sessionId = answer.json.data.sessionId as string
    const { alerts, hook } = watch(scene.roomOne.id, sessionId)
    await poll()
    await stop(sessionId, scene.roomOne.id)
    hook.rerender({ podiumId: scene.roomOne.id, recordingId: null })
    // The podium finds out on a thread of its own; each look is one poll.
    await vi.waitFor(
      async () => {
        await poll()
        expect(alerts).toEqual([
          {
            kind: 'deviceError',
            deviceError: expect.objectContaining({ sessionId, stage: 'upload', message: 'Nothing was recorded.' }),
          },
        ])
      },
      { timeout: 30_000 },
    )
  })

  it('raises "preempted" on the first answer that shows another session on the podium', async () => {
    const sessionId = await start(scene.roomOne.id)
    const { alerts } = watch(scene.roomOne.id, sessionId)
    await poll()
    expect(await callAs(server, scene.ben, 'POST', `/self/podiums/${scene.roomOne.id}/release`, {})).toMatchObject({
      status: 200,
    })
    await poll()
    expect(kinds(alerts)).toEqual(['preempted'])
    await poll()
    expect(kinds(alerts)).toEqual(['preempted'])
  })

  it('raises "endedExternally" once, after two idle answers, for a recording seen live', async () => {
    const sessionId = await start(scene.roomOne.id)
    const { alerts } = watch(scene.roomOne.id, sessionId)
    await poll()
    await stop(sessionId, scene.roomOne.id)
    await poll()
    expect(alerts).toEqual([])
    await poll()
    expect(alerts).toEqual([{ kind: 'endedExternally', deviceError: null }])
    await poll()
    expect(alerts).toHaveLength(1)
  })

  it('raises nothing for an idle podium whose recording was never seen live', async () => {
    const sessionId = await start(scene.roomOne.id)
    await stop(sessionId, scene.roomOne.id)
    const { alerts } = watch(scene.roomOne.id, sessionId)
    await poll()
    await poll()
    await poll()
    expect(alerts).toEqual([])
  })

  it('after the recording ends, listens for its device errors for 18 more polls, then stops', async () => {
    const sessionId = await start(scene.roomOne.id)
    const { alerts, hook } = watch(scene.roomOne.id, sessionId)
    await poll()
    await stop(sessionId, scene.roomOne.id)
    hook.rerender({ podiumId: scene.roomOne.id, recordingId: null })
    await poll()
    await poll()
    await poll()
    await poll()
    // Fifty seconds after the end, the upload failed.
    await reportError(scene.roomOne.id, sessionId, 'upload')
    await poll()
    expect(alerts).toEqual([{ kind: 'deviceError', deviceError: expect.objectContaining({ stage: 'upload' }) }])
    for (let count = 6; count <= postStopPollLimit; count += 1) await poll()
    await reportError(scene.roomOne.id, sessionId, 'upload')
    const polled = asked.mock.calls.length
    await act(async () => void vi.advanceTimersByTime(watchdogPollMs * 3))
    expect(asked.mock.calls.length).toBe(polled)
    expect(alerts).toHaveLength(1)
  })

  it('ends the listening at once when another podium is chosen, or the page goes', async () => {
    const sessionId = await start(scene.roomOne.id)
    const { hook } = watch(scene.roomOne.id, sessionId)
    await poll()
    await stop(sessionId, scene.roomOne.id)
    hook.rerender({ podiumId: scene.roomOne.id, recordingId: null })
    await poll()
    hook.rerender({ podiumId: scene.labB.id, recordingId: null })
    const polled = asked.mock.calls.length
    await act(async () => void vi.advanceTimersByTime(watchdogPollMs * 3))
    expect(asked.mock.calls.length).toBe(polled)

    const again = await start(scene.labB.id)
    hook.rerender({ podiumId: scene.labB.id, recordingId: again })
    await poll()
    hook.rerender({ podiumId: scene.labB.id, recordingId: null })
    hook.unmount()
    await act(async () => void vi.advanceTimersByTime(watchdogPollMs * 3))
    expect(asked.mock.calls.length).toBe(polled + 1)
  })
})
