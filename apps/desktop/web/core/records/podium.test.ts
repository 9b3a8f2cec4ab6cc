import { describe, expect, it } from 'vitest'
import { ApiEnvelope } from './envelope'
import { Podium, podiumPermissionProblem, PreviewCredentials } from './podium'
import { samplePodium } from './testRecords'

describe('podium records', () => {
  it.each([
    ['a podium', Podium, samplePodium, true],
    [
      'a podium with devices, a session and a device error',
      Podium,
      {
        ...samplePodium,
        status: 'recording',
        activeSession: { sessionId: 's-1', title: null, isMine: true, startedAt: '2024-05-01T10:00:00Z' },
        cameras: [{ id: 'c1', isActive: true, name: 'Front', type: 'camera' }],
        microphones: [],
        deviceError: { sessionId: 's-1', stage: null, message: 'Lost', at: '2024-05-01T10:01:00Z' },
      },
      true,
    ],
    ['a podium whose device error is null', Podium, { ...samplePodium, deviceError: null }, true],
    ['a podium with an unknown status', Podium, { ...samplePodium, status: 'busy' }, false],
    [
      'a podium with a speaker device',
      Podium,
      { ...samplePodium, cameras: [{ id: 'c1', isActive: true, name: 'x', type: 'speaker' }] },
      false,
    ],
    ['preview credentials', PreviewCredentials, { roomName: 'r', livekitUrl: 'wss://m', viewerToken: 't' }, true],
    ['preview credentials without a token', PreviewCredentials, { roomName: 'r', livekitUrl: 'wss://m' }, false],
  ])('%s → %s', (_, record, value, passes) => {
    expect(record.safeParse(value).success).toBe(passes)
  })

  it('checks a preview answer in its envelope', () => {
    const answer = { status: 'success', data: { roomName: 'r', livekitUrl: 'wss://m', viewerToken: 't', ttl: 60 } }
    expect(ApiEnvelope(PreviewCredentials).parse(answer).data).toEqual({
      roomName: 'r',
      livekitUrl: 'wss://m',
      viewerToken: 't',
    })
  })

  it.each([
    ['denied', 'denied', 'camera'],
    ['denied', 'authorized', 'camera'],
    ['authorized', 'denied', 'microphone'],
    [null, 'restricted', 'microphone'],
    ['', 'notDetermined', 'microphone'],
    ['authorized', 'authorized', null],
    [null, null, null],
    ['', '', null],
  ] as const)('camera %j and microphone %j → %j', (cameraPermission, microphonePermission, expected) => {
    expect(podiumPermissionProblem({ cameraPermission, microphonePermission })).toBe(expected)
  })
})
