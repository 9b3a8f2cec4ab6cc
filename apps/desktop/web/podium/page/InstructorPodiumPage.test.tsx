import { createMemoryHistory, RouterProvider } from '@tanstack/react-router'
import { act, render, screen, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { Toaster } from 'sonner'
import { createAppRouter } from '../../app/routes/routeTree'
import { setPodiumOnline } from '../../e2e/lib/podiums.mjs'
import { TooltipProvider } from '../../ui'
import { installLayoutStubs } from '../../test/render'
import { callAs, signInAs, withLocalServer, type LocalServer } from '../../test/localServer'
import { startPodiumRecording } from '../api/podiumApi'
import { useInstructorStore } from '../store/InstructorStore'
import { podiumScene } from '../testing/podiumScene'
import { defaultPodiumSessionTitle } from './podiumTitle'

// The recording calls are the real server's; the spy only reads what the page sends.
vi.mock('../api/podiumApi', async (importOriginal) => {
  const real = await importOriginal<typeof import('../api/podiumApi')>()
  return { ...real, startPodiumRecording: vi.fn(real.startPodiumRecording) }
})
const starts = vi.mocked(startPodiumRecording)

let server: LocalServer
withLocalServer((started) => (server = started))
let scene: Awaited<ReturnType<typeof podiumScene>>

beforeEach(async () => {
  installLayoutStubs()
  scene = await podiumScene(server)
  await signInAs(server, scene.ann)
  starts.mockClear()
})

async function openPage(search = '') {
  const router = createAppRouter({ history: createMemoryHistory({ initialEntries: [`/instructorpodium${search}`] }) })
  render(
    <TooltipProvider>
      <RouterProvider router={router} />
      <Toaster />
    </TooltipProvider>,
  )
  await screen.findByRole('heading', { name: 'Podium Device Setup' })
  return router
}

const row = (name: string) => screen.findByRole('radio', { name: new RegExp(name) })
const proceed = () => screen.getByRole('button', { name: 'Proceed' })
const title = () => screen.getByLabelText('Session title')
const unavailable = 'That Podium session is no longer available to resume.'
const startRecording = (name: string) =>
  callAs(server, name === 'ben' ? scene.ben : scene.ann, 'POST', '/self/sessions/start-podium-recording', {
    podiumId: scene.labB.id,
    title: 'Titration',
  })

describe('the default title', () => {
  it.each([
    [{ id: 'p-1', name: 'Room 101' }, 'Room 101 - December 14, 2026'],
    [{ id: 'p-1', name: null }, 'p-1 - December 14, 2026'],
  ])('%j → %s', (podium, text) => {
    expect(defaultPodiumSessionTitle(podium, new Date(2026, 11, 14, 12))).toBe(text)
  })
})

describe('the podium page in standby', () => {
  it('warns of a podium without camera access and holds Proceed; an offline podium has no warning and no Proceed', async () => {
    await openPage()
    await userEvent.click(await row('Store room'))
    expect(await screen.findByText(/camera access hasn't been granted on the device/)).toBeInTheDocument()
    expect(proceed()).toBeDisabled()

    await setPodiumOnline(server, scene.store.id, false)
    await userEvent.click(screen.getByRole('button', { name: 'Refresh' }))
    await within(await row('Store room')).findByText('Offline')
    expect(screen.queryByText(/camera access hasn't been granted/)).toBeNull()
    expect(proceed()).toBeDisabled()

    await userEvent.click(await row('Lab B'))
    expect(proceed()).toBeEnabled()
  })

  it("replaces a typed title on choosing a podium; the user's own running session locks it to its title until it ends", async () => {
    const own = await callAs(server, scene.ann, 'POST', '/self/sessions/start-podium-recording', {
      podiumId: scene.roomOne.id,
      title: 'Own lecture',
    })
    await openPage()
    await userEvent.type(title(), 'Typed')
    await userEvent.click(await row('Lab B'))
    expect(title()).toHaveValue(defaultPodiumSessionTitle({ id: scene.labB.id, name: 'Lab B' }))

    const mine = await row('Room 101')
    expect(mine).toHaveTextContent('Your session')
    await userEvent.click(mine)
    expect(title()).toHaveValue('Own lecture')
    expect(title()).toBeDisabled()
    expect(screen.getByText("Resuming your session in progress — the title can't be changed here.")).toBeInTheDocument()

    await callAs(server, scene.ann, 'POST', `/self/sessions/${own.json.data.sessionId}/stop-podium-recording`, {
      podiumId: scene.roomOne.id,
    })
    await userEvent.click(screen.getByRole('button', { name: 'Refresh' }))
    await within(await row('Room 101')).findByText('Online')
    expect(title()).toHaveValue(defaultPodiumSessionTitle({ id: scene.roomOne.id, name: 'Room 101' }))
    expect(title()).toBeEnabled()
  })

  it('says once, after the list has come, that a podium to resume is not there', async () => {
    await openPage(`?resume=${crypto.randomUUID()}`)
    await screen.findByText('That Podium session is no longer available to resume.')
    await userEvent.click(screen.getByRole('button', { name: 'Refresh' }))
    await within(await row('Room 101')).findByText('Online')
    await act(async () => {})
    expect(screen.getAllByText('That Podium session is no longer available to resume.')).toHaveLength(1)
  })

  it('ignores a resume that is not a UUID', async () => {
    await openPage('?resume=room-101')
    await row('Room 101')
    expect(screen.queryByText('That Podium session is no longer available to resume.')).toBeNull()
    expect(screen.queryByRole('radio', { checked: true })).toBeNull()
  })

  it.each([
    ['an idle podium, selects it with its default title and previews it', async () => {}, 'preview'],
    ["another user's recording, selects it and offers the take-over", () => startRecording('ben'), 'take-over'],
  ] as const)('with resume naming %s', async (_, setUp, outcome) => {
    await setUp()
    const router = await openPage(`?resume=${scene.labB.id}&sharedfolder=kept`)
    await vi.waitFor(() => expect(router.state.location.search).toEqual({ sharedfolder: 'kept' }), { timeout: 30_000 })
    if (outcome === 'preview') {
      await screen.findByRole('heading', { name: 'Lab B' })
      expect(useInstructorStore.getState().phase).not.toBe('STANDBY')
    } else {
      expect(await screen.findByRole('dialog', { name: 'Take over this Podium?' })).toBeInTheDocument()
      // Behind the dialog, the row is chosen.
      expect(screen.getByRole('radio', { name: /Lab B/, hidden: true })).toHaveAttribute('aria-checked', 'true')
    }
    expect(useInstructorStore.getState()).toMatchObject({
      selectedPodiumId: scene.labB.id,
      streamName: defaultPodiumSessionTitle({ id: scene.labB.id, name: 'Lab B' }),
      recordingId: null,
    })
    expect(screen.queryByText(unavailable)).toBeNull()
  })

  it("with resume naming the podium of the user's own recording, resumes it and keeps only sharedfolder in the address", async () => {
    const own = await startRecording('ann')
    const router = await openPage(`?resume=${scene.labB.id}&sharedfolder=kept`)
    await vi.waitFor(() => expect(router.state.location.search).toEqual({ sharedfolder: 'kept' }), { timeout: 30_000 })
    await screen.findByRole('heading', { name: 'Lab B' })
    expect(useInstructorStore.getState()).toMatchObject({ recordingId: own.json.data.sessionId, isRecording: true })
    expect(screen.queryByText(unavailable)).toBeNull()
  })

  it.each([
    ['a shared folder', 'that folder', true],
    ['a sharedfolder that is not a UUID', 'no folder', false],
  ])('opened with %s, starts a recording that carries %s', async (_, __, isUuid) => {
    const folder = await callAs(server, scene.ann, 'POST', '/self/folders', { title: 'Chemistry', isShared: true })
    const folderId = folder.json.data.id as string
    await openPage(`?sharedfolder=${isUuid ? folderId : `chemistry-${folderId}`}`)
    await userEvent.click(await row('Room 101'))
    await userEvent.click(proceed())
    await screen.findByRole('heading', { name: 'Room 101' })
    // This document has no media room, so the picture never comes; the recording's control is there all the same.
    await userEvent.click(screen.getByRole('button', { name: 'Start recording' }))
    await vi.waitFor(() => expect(starts).toHaveBeenCalledTimes(1), { timeout: 30_000 })
    expect(starts).toHaveBeenCalledWith(
      expect.objectContaining({ podiumId: scene.roomOne.id, folderId: isUuid ? folderId : null }),
    )
  })
})
