import { ApiError } from '../../core/http'
import { setLogThreshold } from '../../core/logger'
import { ApiEnvelope } from '../../core/records'
import { callAs, signInAs, withLocalServer, type LocalServer } from '../../test/localServer'
import { isPodiumPermissionDenied } from '../lib/podiumErrors'
import { podiumScene } from '../testing/podiumScene'
import {
  discardPodiumRecording,
  getActivePodiumSession,
  getPodium,
  listOrganisationPodiums,
  normalisePodiumStatus,
  pausePodiumRecording,
  PodiumActiveSession,
  releasePodium,
  resumePodiumRecording,
  ServerPodium,
  setPodiumDevices,
  startPodiumRecording,
  startPreviewStream,
  stopPodiumRecording,
  toPodium,
} from './podiumApi'

const mapped = (server: Record<string, unknown>) => toPodium(ServerPodium.parse({ id: 'p-1', ...server }))

describe('the server podium record and its mapping', () => {
  const defaults = {
    id: 'p-1',
    orgId: null,
    hardwareId: null,
    needsRotating: false,
    name: null,
    description: null,
    localStreamId: '',
    status: 'offline',
    isOnline: false,
    recordingStartedAt: null,
    activeSession: null,
    cameraPermission: null,
    microphonePermission: null,
    deviceError: null,
  }
  const nulls = Object.fromEntries(
    [
      'org_id',
      'hardware_id',
      'needs_rotating',
      'name',
      'description',
      'local_stream_id',
      'status',
      'is_online',
      'recording_started_at',
      'activeSession',
      'camera_permission',
      'microphone_permission',
      'deviceError',
    ].map((field) => [field, null]),
  )

  it.each([
    ['every field absent', {}],
    ['every nullable field null', nulls],
  ])('%s gives the defaults, and no device lists', (_, server) => {
    const podium = mapped(server)
    expect(podium).toEqual(defaults)
    expect('cameras' in podium).toBe(false)
  })

  it.each([
    ['its own start', { startedAt: '2024-05-01T10:05:00Z' }, '2024-05-01T10:00:00Z', '2024-05-01T10:05:00Z'],
    ['the podium start without its own', {}, '2024-05-01T10:00:00Z', '2024-05-01T10:00:00Z'],
    ['nothing without either', { startedAt: null }, null, null],
  ])('an active session takes %s', (_, session, podiumStart, startedAt) => {
    const podium = mapped({ recording_started_at: podiumStart, activeSession: { isMine: '1', ...session } })
    expect(podium.activeSession).toEqual({ sessionId: null, title: null, isMine: true, startedAt })
  })

  it('carries the devices, the permissions and the device error', () => {
    const podium = mapped({
      org_id: 'o-1',
      hardware_id: 'hw',
      needs_rotating: 1,
      local_stream_id: 's',
      is_online: 'true',
      camera_permission: 'authorized',
      microphone_permission: 'denied',
      cameras: [{ id: 'c1', isActive: null, name: 'Front', type: 'camera' }],
      microphones: [],
      deviceError: { sessionId: 's-1', at: 'yesterday' },
      unknown_field: 'dropped',
    })
    expect(podium).toMatchObject({
      orgId: 'o-1',
      hardwareId: 'hw',
      needsRotating: true,
      localStreamId: 's',
      isOnline: true,
      cameraPermission: 'authorized',
      microphonePermission: 'denied',
      cameras: [{ id: 'c1', isActive: false, name: 'Front', type: 'camera' }],
      microphones: [],
      deviceError: { sessionId: 's-1', stage: null, message: null, at: 'yesterday' },
    })
    expect('unknown_field' in podium).toBe(false)
  })

  it.each([
    ['1', true],
    ['true', true],
    [1, true],
    [true, true],
    ['0', false],
    ['false', false],
    ['', false],
    [0, false],
    [null, false],
  ])('is_online %j reads as %s', (value, online) => {
    expect(mapped({ is_online: value }).isOnline).toBe(online)
  })

  it.each([
    ['is_online "yes"', { is_online: 'yes' }],
    ['cameras null', { cameras: null }],
    ['a device of another type', { microphones: [{ id: 'm', isActive: true, name: 'x', type: 'speaker' }] }],
    ['a device error without its time', { deviceError: { sessionId: 's' } }],
    ['a status that is not text', { status: 3 }],
  ])('%s makes the list answer fail', (_, server) => {
    expect(
      ApiEnvelope(ServerPodium.array()).safeParse({ status: 'success', data: [{ id: 'p', ...server }] }).success,
    ).toBe(false)
  })
})

describe('status normalisation', () => {
  beforeEach(() => setLogThreshold('warn'))
  afterEach(() => {
    setLogThreshold('silent')
    vi.restoreAllMocks()
  })

  it.each([
    ['standby', 'standby', 0],
    ['recording', 'recording', 0],
    ['paused', 'paused', 0],
    ['offline', 'offline', 0],
    ['maintenance', 'offline', 1],
    ['Recording', 'offline', 1],
    ['', 'offline', 0],
    [null, 'offline', 0],
    [undefined, 'offline', 0],
  ])('%j becomes %s with %d warning(s)', (value, status, warnings) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
    expect(normalisePodiumStatus(value)).toBe(status)
    expect(warn).toHaveBeenCalledTimes(warnings)
    if (warnings)
      expect(String(warn.mock.calls[0]?.[2])).toBe(`Unknown podium status "${value}" from backend; treating as offline`)
  })
})

describe('the active-session answer', () => {
  const session = { sessionId: 's-1', status: 'recording', podium: { id: 'p-1' } }
  it.each([
    ['null', null, true],
    ['a session with only its required fields', session, true],
    [
      'a session whose optional fields are null',
      { ...session, title: null, startedAt: null, podium: { id: 'p', name: null, hardwareId: null } },
      true,
    ],
    ['a paused session', { ...session, status: 'paused' }, true],
    ['a stopped session', { ...session, status: 'stopped' }, false],
    ['a session without its podium', { sessionId: 's-1', status: 'recording' }, false],
  ])('%s: valid %s', (_, data, valid) => {
    expect(ApiEnvelope(PodiumActiveSession.nullable()).safeParse({ status: 'success', data }).success).toBe(valid)
  })

  it('an answer without the envelope (a 204) fails', () => {
    expect(ApiEnvelope(PodiumActiveSession.nullable()).safeParse(undefined).success).toBe(false)
  })
})

describe('the podium calls against the local server', () => {
  let server: LocalServer
  withLocalServer((started) => (server = started))
  let scene: Awaited<ReturnType<typeof podiumScene>>
  const sent: { url: string; body: unknown }[] = []
  const realFetch = globalThis.fetch

  beforeAll(async () => {
    scene = await podiumScene(server)
  })
  beforeEach(() => {
    sent.length = 0
    globalThis.fetch = async (input, init) => {
      const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url
      sent.push({ url, body: typeof init?.body === 'string' ? JSON.parse(init.body) : undefined })
      return realFetch(input, init)
    }
  })
  afterEach(() => {
    globalThis.fetch = realFetch
  })

  const failure = (promise: Promise<unknown>) =>
    promise.then(
      () => {
        throw new Error('the call succeeded')
      },
      (error: unknown) => error,
    )

  it("lists the organisation's podiums in the server's order, mapped", async () => {
    await signInAs(server, scene.ann)
    const podiums = await listOrganisationPodiums()
    expect(podiums.map((podium) => podium.name)).toEqual(['Lab B', 'Room 101', 'Store room'])
    const room = podiums[1]!
    expect(room).toMatchObject({ id: scene.roomOne.id, status: 'standby', isOnline: true, activeSession: null })
    expect(room.cameras?.map((camera) => [camera.name, camera.isActive])).toEqual([
      ['Front camera', true],
      ['Wide camera', false],
    ])
    expect(await getPodium(scene.roomOne.id)).toEqual(room)
  })

  it('refuses a student with 403, and a podium without camera access with its code', async () => {
    await signInAs(server, scene.stu)
    expect(await failure(listOrganisationPodiums())).toMatchObject({ status: 403 })
    expect(await failure(startPreviewStream(scene.roomOne.id))).toMatchObject({ status: 403 })
    await signInAs(server, scene.ann)
    const refused = await failure(startPreviewStream(scene.store.id))
    expect(isPodiumPermissionDenied(refused)).toBe(true)
    expect(
      isPodiumPermissionDenied(await failure(startPodiumRecording({ podiumId: scene.store.id, title: 'x' }))),
    ).toBe(true)
  })

  it('encodes a podium id as one path segment', async () => {
    await signInAs(server, scene.ann)
    const error = await failure(getPodium('room/101'))
    expect(error).toBeInstanceOf(ApiError)
    expect((error as ApiError).status).toBe(404)
    expect(sent.at(-1)?.url).toBe(`${server.url}/self/podiums/room%2F101`)
  })

  it('previews, switches a device, and records, pauses, resumes and discards a session', async () => {
    await signInAs(server, scene.ann)
    const preview = await startPreviewStream(scene.labB.id)
    expect(preview.livekitUrl).toMatch(new RegExp(`^ws://.*/v1/podium-preview/${scene.labB.id}$`))
    expect(preview.viewerToken).not.toBe('')

    await setPodiumDevices(scene.labB.id, { camera: `${scene.labB.id}-wide` })
    expect(sent.at(-1)?.body).toEqual({ camera: `${scene.labB.id}-wide` })
    expect((await getPodium(scene.labB.id)).cameras?.find((camera) => camera.isActive)?.name).toBe('Wide camera')

    const sessionId = await startPodiumRecording({ podiumId: scene.labB.id, title: 'Titration', folderId: null })
    expect(sent.at(-1)?.body).toEqual({ podiumId: scene.labB.id, title: 'Titration' })
    expect(await getActivePodiumSession()).toMatchObject({
      sessionId,
      title: 'Titration',
      status: 'recording',
      podium: { id: scene.labB.id, name: 'Lab B' },
    })
    await pausePodiumRecording(sessionId, scene.labB.id)
    expect(sent.at(-1)?.body).toEqual({ podiumId: scene.labB.id })
    expect((await getPodium(scene.labB.id)).status).toBe('paused')
    expect((await getActivePodiumSession())?.status).toBe('paused')
    await resumePodiumRecording(sessionId, scene.labB.id)
    expect((await getPodium(scene.labB.id)).activeSession).toMatchObject({
      sessionId,
      title: 'Titration',
      isMine: true,
    })

    await signInAs(server, scene.ben)
    const theirs = await getPodium(scene.labB.id)
    expect(theirs).toMatchObject({ status: 'recording', activeSession: { sessionId: null, isMine: false } })
    expect(await failure(startPodiumRecording({ podiumId: scene.labB.id, title: 'Mine' }))).toMatchObject({
      status: 409,
    })
    expect(await getActivePodiumSession()).toBeNull()

    await signInAs(server, scene.ann)
    await discardPodiumRecording(sessionId, scene.labB.id)
    expect((await getPodium(scene.labB.id)).status).toBe('standby')
    expect(await getActivePodiumSession()).toBeNull()
  })

  it("files a recording into a folder and ends it with stop; another instructor's release ends one too", async () => {
    await signInAs(server, scene.ann)
    const folder = await callAs(server, scene.ann, 'POST', '/self/folders', { title: 'Lectures', isShared: true })
    const folderId = folder.json.data.id as string
    const sessionId = await startPodiumRecording({ podiumId: scene.roomOne.id, title: 'Filed', folderId })
    expect(sent.at(-1)?.body).toEqual({ podiumId: scene.roomOne.id, title: 'Filed', folderId })
    await stopPodiumRecording(sessionId, scene.roomOne.id)
    expect(sent.at(-1)?.url).toBe(`${server.url}/self/sessions/${sessionId}/stop-podium-recording`)
    expect(await getActivePodiumSession()).toBeNull()

    await startPodiumRecording({ podiumId: scene.roomOne.id, title: 'Taken over' })
    await signInAs(server, scene.ben)
    await releasePodium(scene.roomOne.id)
    expect(sent.at(-1)?.body).toEqual({})
    await signInAs(server, scene.ann)
    expect(await getActivePodiumSession()).toBeNull()
    // The podium is held a few seconds more while it saves what it recorded.
    await vi.waitFor(async () => expect((await getPodium(scene.roomOne.id)).status).toBe('standby'), {
      timeout: 30_000,
      interval: 200,
    })
  })
})
