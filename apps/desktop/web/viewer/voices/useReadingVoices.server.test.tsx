// The voice calls of the session page against the real local server, on an upload that has
// no transcript yet: the reading voices are offered, text is read aloud for real, and asking
// for a voice the server cannot make yet ends the preparation at once.
import { act, renderHook, waitFor } from '@testing-library/react'
import { describe, expect, it } from 'vitest'
import { callAs, signInNewAccount, withLocalServer, type LocalServer } from '../../test/localServer'
import { useReadingVoices } from './useReadingVoices'

let server: LocalServer
withLocalServer((started) => (server = started))

async function uploadWithoutTranscript() {
  const account = await signInNewAccount(server, 'Reader')
  const session = await callAs(server, account, 'POST', '/self/sessions', { title: 'Plants' })
  expect(session.status).toBe(201)
  const upload = await callAs(server, account, 'POST', '/self/uploads', {
    sessionId: session.json.data.id,
    type: 'qv-desktop-recording',
    mimeType: 'audio/webm',
    fileExtension: 'webm',
  })
  expect(upload.status).toBe(201)
  return upload.json.data.id as string
}

describe('reading voices on the local server', () => {
  it('offers the reading voices, reads text aloud as MP3, and gives up a voice that cannot be made', async () => {
    const uploadId = await uploadWithoutTranscript()
    const { result } = renderHook(() => useReadingVoices({ uploadId, sessionId: 's', displayLanguage: 'en-US' }))
    await waitFor(() => expect(result.current.voices.length).toBeGreaterThan(1))
    expect(result.current.voices.every((voice) => voice.status === 'not-generated')).toBe(true)

    const { audioBase64 } = await result.current.synthesizeForReading('Plants turn sunlight into sugar.')
    const bytes = Uint8Array.from(atob(audioBase64), (c) => c.charCodeAt(0))
    expect(bytes.length).toBeGreaterThan(1000)
    // An MPEG audio frame's sync word.
    expect(bytes[0]).toBe(0xff)
    expect(bytes[1]! & 0xe0).toBe(0xe0)

    act(() => result.current.confirmReadingVoice(result.current.voices[0]!.voiceId))
    await waitFor(() => expect(result.current.generating).toBe(false))
    expect(result.current.activeVoiceId).toBe('default')
    expect(result.current.selectedVoiceId).toBe(result.current.voices[0]!.voiceId)
    expect(result.current.readingVoiceStatus).toBe('not-generated')
  })
})
