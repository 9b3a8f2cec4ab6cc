import { act, renderHook } from '@testing-library/react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { ApiError } from '../../core/http'
import { useReadingVoiceStore } from '../../core/stores'
import * as api from '../../sessions'
import { maxVoicePolls, useReadingVoices, voicePollMs } from './useReadingVoices'

vi.mock('../../sessions', async (original) => ({
  ...(await original<typeof import('../../sessions')>()),
  listUploadVoices: vi.fn(),
  getUploadVoice: vi.fn(),
  getUploadPresignedUrl: vi.fn(),
  getVoiceAudioUrl: vi.fn(),
  synthesizeSpeech: vi.fn(),
}))

const own = [
  { text: 'hello', start: 0, end: 0.5, speaker_id: 0 },
  { text: 'there', start: 0.5, end: 1 },
]
const voiced = [
  { text: 'hello', start: 0.1, end: 0.7 },
  { text: 'there', start: 0.7, end: 1.4 },
]
const voiceList = [
  { voiceId: 'default', status: 'ready', name: 'Original audio' },
  { voiceId: 'flite-slt', status: 'not-generated', name: 'Sarah' },
  { voiceId: 'espeak-en-gb', status: 'not-generated', name: 'Oliver' },
]

// What the server answers for each voice until a test changes it.
let answers: Record<string, () => Promise<api.VoiceAlignment | null>>

beforeEach(() => {
  vi.useFakeTimers()
  useReadingVoiceStore.getState().reset()
  answers = { default: async () => ({ id: 'own', alignmentJson: own }) }
  vi.mocked(api.listUploadVoices).mockImplementation(async () => voiceList)
  vi.mocked(api.getUploadVoice).mockImplementation((_upload, voiceId) => (answers[voiceId] ?? (async () => null))())
  vi.mocked(api.getUploadPresignedUrl).mockResolvedValue('http://own.webm')
  vi.mocked(api.getVoiceAudioUrl).mockImplementation(async (id) => `http://voice/${id}.mp3`)
})
afterEach(() => {
  vi.useRealTimers()
  vi.clearAllMocks()
})

async function opened() {
  const hook = renderHook(() => useReadingVoices({ uploadId: 'up-1', sessionId: 's-1', displayLanguage: 'en-US' }))
  await act(async () => {
    await vi.advanceTimersByTimeAsync(0)
  })
  return hook
}

const asksFor = (voiceId: string) => vi.mocked(api.getUploadVoice).mock.calls.filter(([, id]) => id === voiceId).length

describe('reading voices', () => {
  it('opens in the own voice on the link the page has, then prepares a chosen voice by polling and loads its audio and timings together', async () => {
    const { result } = await opened()
    expect(result.current.load).toEqual({ voiceId: 'default', audioUrl: null, transcript: own })
    // A link signed anew would make the player start over.
    expect(api.getUploadPresignedUrl).not.toHaveBeenCalled()
    expect(result.current.readingVoiceStatus).toBeUndefined()

    act(() => result.current.confirmReadingVoice('flite-slt'))
    await act(async () => {
      await vi.advanceTimersByTimeAsync(0)
    })
    expect(result.current.generating).toBe(true)
    expect(result.current.readingVoiceStatus).toBe('processing')
    expect(result.current.load?.audioUrl).toBeNull()
    expect(asksFor('flite-slt')).toBe(1)

    await act(async () => {
      await vi.advanceTimersByTimeAsync(voicePollMs)
    })
    expect(asksFor('flite-slt')).toBe(2)
    answers['flite-slt'] = async () => ({ id: 'rec-slt', alignmentJson: voiced })
    await act(async () => {
      await vi.advanceTimersByTimeAsync(voicePollMs)
    })
    expect(result.current.generating).toBe(false)
    expect(result.current.currentReadingVoiceName).toBe('Sarah')
    expect(result.current.readingVoiceStatus).toBe('ready')
    // Same length: the own texts and speakers stay, the timings are the voice's.
    expect(result.current.load).toEqual({
      voiceId: 'flite-slt',
      audioUrl: 'http://voice/rec-slt.mp3',
      transcript: [
        { text: 'hello', start: 0.1, end: 0.7, speaker_id: 0 },
        { text: 'there', start: 0.7, end: 1.4 },
      ],
    })

    act(() => {
      expect(result.current.chooseOwnAudio()).toBe(true)
    })
    await act(async () => {
      await vi.advanceTimersByTimeAsync(0)
    })
    expect(result.current.load).toEqual({ voiceId: 'default', audioUrl: 'http://own.webm', transcript: own })
    expect(result.current.activeVoiceId).toBe('default')
  })

  it('stops at once when the server says the voice failed, and the playing voice is active again', async () => {
    const { result } = await opened()
    answers['flite-slt'] = () => Promise.reject(new ApiError(422, { code: 'voice-failed' }))
    let first = true
    const failing = answers['flite-slt']
    answers['flite-slt'] = () => (first ? ((first = false), Promise.resolve(null)) : failing())
    act(() => result.current.confirmReadingVoice('flite-slt'))
    await act(async () => {
      await vi.advanceTimersByTimeAsync(voicePollMs * 3)
    })
    expect(asksFor('flite-slt')).toBe(2)
    expect(result.current.generating).toBe(false)
    expect(result.current.activeVoiceId).toBe('default')
    expect(result.current.readingVoiceStatus).toBe('not-generated')
    expect(result.current.load?.audioUrl).toBeNull()
  })

  it('keeps asking through passing failures and gives up after the last of the 121 polls', async () => {
    const { result } = await opened()
    let calls = 0
    answers['flite-slt'] = () => (++calls % 2 === 0 ? Promise.reject(new ApiError(503, null)) : Promise.resolve(null))
    act(() => result.current.confirmReadingVoice('flite-slt'))
    await act(async () => {
      await vi.advanceTimersByTimeAsync(voicePollMs * (maxVoicePolls + 5))
    })
    expect(asksFor('flite-slt')).toBe(1 + maxVoicePolls + 1)
    expect(result.current.generating).toBe(false)
    expect(result.current.activeVoiceId).toBe('default')
  })

  it('loads neither the audio nor the timings of a voice whose audio link fails', async () => {
    const { result } = await opened()
    answers['flite-slt'] = async () => ({ id: 'rec-slt', alignmentJson: voiced })
    vi.mocked(api.getVoiceAudioUrl).mockRejectedValue(new ApiError(500, null))
    act(() => result.current.confirmReadingVoice('flite-slt'))
    await act(async () => {
      await vi.advanceTimersByTimeAsync(0)
    })
    expect(result.current.load).toEqual({ voiceId: 'default', audioUrl: null, transcript: own })
    expect(result.current.generating).toBe(false)
    expect(result.current.activeVoiceId).toBe('default')
  })

  it('drops a voice that arrives after another was chosen', async () => {
    const { result } = await opened()
    let release: (value: api.VoiceAlignment) => void = () => {}
    answers['flite-slt'] = () => new Promise((resolve) => (release = resolve))
    act(() => result.current.confirmReadingVoice('flite-slt'))
    act(() => result.current.confirmReadingVoice('espeak-en-gb'))
    answers['espeak-en-gb'] = async () => ({ id: 'rec-gb', alignmentJson: [voiced[0]!] })
    await act(async () => {
      release({ id: 'rec-slt', alignmentJson: voiced })
      await vi.advanceTimersByTimeAsync(voicePollMs)
    })
    expect(api.getVoiceAudioUrl).not.toHaveBeenCalledWith('rec-slt')
    expect(result.current.currentReadingVoiceName).toBe('Oliver')
    // Another length: the voice's own words replace the transcript.
    expect(result.current.load).toEqual({
      voiceId: 'espeak-en-gb',
      audioUrl: 'http://voice/rec-gb.mp3',
      transcript: [voiced[0]],
    })
  })

  it('polls a stored voice left processing by an earlier visit, and opens a ready one in that voice', async () => {
    useReadingVoiceStore.getState().setVoiceForLanguage('en-US', 'flite-slt')
    vi.mocked(api.listUploadVoices).mockImplementation(async () => [
      voiceList[0]!,
      { voiceId: 'flite-slt', status: 'processing', name: 'Sarah' },
    ])
    const { result } = await opened()
    expect(result.current.load?.audioUrl).toBeNull()
    expect(result.current.generating).toBe(true)
    answers['flite-slt'] = async () => ({ id: 'rec-slt', alignmentJson: voiced })
    await act(async () => {
      await vi.advanceTimersByTimeAsync(voicePollMs)
    })
    expect(result.current.generating).toBe(false)
    expect(result.current.load?.audioUrl).toBe('http://voice/rec-slt.mp3')

    vi.mocked(api.listUploadVoices).mockImplementation(async () => [
      voiceList[0]!,
      { voiceId: 'flite-slt', status: 'ready', name: 'Sarah' },
    ])
    const again = await opened()
    expect(again.result.current.activeVoiceId).toBe('flite-slt')
    expect(again.result.current.load?.audioUrl).toBe('http://voice/rec-slt.mp3')
  })

  it('reads text aloud in the chosen voice, else the stored one, else the first reading voice', async () => {
    vi.mocked(api.synthesizeSpeech).mockResolvedValue({ audioBase64: 'AAAA' })
    const { result } = await opened()
    await result.current.synthesizeForReading('Hello')
    expect(api.synthesizeSpeech).toHaveBeenLastCalledWith('Hello', 'flite-slt')
    useReadingVoiceStore.getState().setVoiceForLanguage('en-US', 'espeak-en-gb')
    await result.current.synthesizeForReading('Hello')
    expect(api.synthesizeSpeech).toHaveBeenLastCalledWith('Hello', 'espeak-en-gb')

    vi.mocked(api.listUploadVoices).mockImplementation(async () => [voiceList[0]!])
    useReadingVoiceStore.getState().reset()
    const bare = await opened()
    await expect(bare.result.current.synthesizeForReading('Hello')).rejects.toThrow('No reading voice available')
  })
})
