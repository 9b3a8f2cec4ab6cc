import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { saveTokens } from '../../core/auth/tokens'
import { setApiBaseUrl } from '../../core/http'
import {
  getUploadPresignedUrl,
  getUploadVoice,
  getVoiceAudioUrl,
  getVoiceSample,
  listUploadVoices,
  synthesizeSpeech,
} from './voicesApi'

// The voices belong to the speech subsystem's server side; a fixture answers for it here.
let requests: { path: string; method: string; body: unknown }[]
let answer: unknown

beforeEach(async () => {
  localStorage.clear()
  requests = []
  answer = { status: 'success' }
  setApiBaseUrl('http://api.test')
  await saveTokens(
    {
      accessToken: 'a',
      accessTokenExpiresAt: '2099-01-01T00:00:00Z',
      refreshToken: 'r',
      refreshTokenExpiresAt: '2099-01-01T00:00:00Z',
    },
    true,
  )
  vi.stubGlobal('fetch', async (input: RequestInfo | URL, init?: RequestInit) => {
    requests.push({
      path: new URL(String(input)).pathname,
      method: init?.method ?? 'GET',
      body: init?.body ? JSON.parse(String(init.body)) : undefined,
    })
    return new Response(JSON.stringify(answer), { status: 200, headers: { 'Content-Type': 'application/json' } })
  })
})
afterEach(() => vi.unstubAllGlobals())

describe('voices and stored files', () => {
  it('asks the right paths and reads data without a check', async () => {
    answer = { status: 'success', data: 'http://files.test/x' }
    expect(await getUploadPresignedUrl('up-1')).toBe('http://files.test/x')
    expect(await getVoiceAudioUrl('rec-1')).toBe('http://files.test/x')
    expect(await getVoiceSample('voice-1', 17)).toBe('http://files.test/x')
    answer = { status: 'success', data: { voices: [{ voiceId: 'default', status: 'ready' }] } }
    expect(await listUploadVoices('up-1')).toEqual([{ voiceId: 'default', status: 'ready' }])
    answer = { status: 'success', data: { audioBase64: 'SUQz' } }
    expect(await synthesizeSpeech('Hello there', 'voice-1')).toEqual({ audioBase64: 'SUQz' })
    expect(requests).toEqual([
      { path: '/self/uploads/up-1/get-presigned-url', method: 'GET', body: undefined },
      { path: '/self/voices/rec-1/get-presigned-url', method: 'GET', body: undefined },
      { path: '/self/voices/voice-1/sample/17', method: 'GET', body: undefined },
      { path: '/self/uploads/up-1/voices/list', method: 'GET', body: undefined },
      { path: '/self/voices/tts', method: 'POST', body: { text: 'Hello there', voiceId: 'voice-1' } },
    ])
  })

  it('gives empty values for answers without data, and null for a voice not made yet', async () => {
    expect(await getUploadPresignedUrl('up-1')).toBe('')
    expect(await listUploadVoices('up-1')).toEqual([])
    expect(await getUploadVoice('up-1', 'default')).toBeNull()
    expect(await synthesizeSpeech('x', 'v')).toEqual({ audioBase64: '' })
  })
})
