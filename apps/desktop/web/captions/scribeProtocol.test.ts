import { audioChunkMessage, floatToPcm16, pcm16Base64 } from './audioChunkMessage'
import { scribeEventFromFrame } from './scribeMessages'
import { buildScribeUrl } from './scribeUrl'
import { scribeFrameSamples } from './scribeTypes'

describe('sample conversion', () => {
  it.each([
    [-1, -32768],
    [1, 32767],
    [1.7, 32767],
    [-2, -32768],
    [0.5, 16383],
    [-0.5, -16384],
    [0, 0],
    [0.00002, 0],
    [-0.00002, 0],
    [Number.NaN, 0],
  ])('%d gives %d', (sample, expected) => {
    expect(floatToPcm16(sample)).toBe(expected)
  })

  it('a frame of 4,096 samples is 8,192 little-endian bytes, 10,924 Base64 characters', () => {
    const samples = new Float32Array(scribeFrameSamples)
    samples[0] = -1
    samples[1] = 0.5
    const text = pcm16Base64(samples)
    expect(text).toHaveLength(10924)
    const bytes = Uint8Array.from(atob(text), (char) => char.charCodeAt(0))
    expect(bytes).toHaveLength(8192)
    expect([...bytes.subarray(0, 4)]).toEqual([0x00, 0x80, 0xff, 0x3f])
  })

  it('a chunk message carries its keys in order, the rate as a number', () => {
    const message = audioChunkMessage(new Float32Array([0.5]), 16000)
    expect(message).toBe('{"message_type":"input_audio_chunk","audio_base_64":"/z8=","sample_rate":16000}')
  })
})

describe('the connection address', () => {
  const base = 'ws://127.0.0.1:9000'
  it.each([
    [{ token: 't1' }, 'token=t1&include_timestamps=true&audio_format=pcm_16000&commit_strategy=vad'],
    [{ token: 't1', languageCode: '' }, 'token=t1&include_timestamps=true&audio_format=pcm_16000&commit_strategy=vad'],
    [
      { token: 't1', commitStrategy: 'vad', languageCode: 'fr', vadSilenceThresholdSeconds: 1.5 },
      'token=t1&include_timestamps=true&audio_format=pcm_16000&commit_strategy=vad&language_code=fr&vad_silence_threshold_secs=1.5',
    ],
    [
      { token: 'a b&c', sampleRate: 48000, vadSilenceThresholdSeconds: 0 },
      'token=a+b%26c&include_timestamps=true&audio_format=pcm_48000&commit_strategy=vad&vad_silence_threshold_secs=0',
    ],
  ])('%o', (config, query) => {
    expect(buildScribeUrl(base, config)).toBe(`${base}/v1/speech-to-text/realtime?${query}`)
  })

  it('a base address with a trailing slash gives one slash', () => {
    expect(buildScribeUrl(`${base}/`, { token: 't' })).toMatch(/^ws:\/\/127\.0\.0\.1:9000\/v1\/speech/)
  })
})

describe('messages from the service', () => {
  const word = { text: 'hello', start: 0.5, end: 0.9, type: 'word', speaker_id: 'speaker_0' }
  it.each([
    [
      { message_type: 'session_started', session_id: 's-1' },
      { type: 'session_started', sessionId: 's-1' },
    ],
    [{ message_type: 'session_started' }, { type: 'session_started', sessionId: '' }],
    [
      { message_type: 'session_started', session_id: 7 },
      { type: 'session_started', sessionId: '' },
    ],
    [
      { message_type: 'partial_transcript', text: 'hel' },
      { type: 'partial', text: 'hel' },
    ],
    [{ message_type: 'partial_transcript' }, { type: 'partial', text: '' }],
    [{ message_type: 'committed_transcript', text: 'hello' }, null],
    [
      { message_type: 'committed_transcript_with_timestamps', text: 'hello', words: [word], language_code: 'en' },
      {
        type: 'committed',
        text: 'hello',
        words: [{ text: 'hello', start: 0.5, end: 0.9, type: 'word', speakerId: 'speaker_0' }],
        languageCode: 'en',
      },
    ],
    [
      { message_type: 'committed_transcript_with_timestamps' },
      { type: 'committed', text: '', words: [], languageCode: null },
    ],
    [
      { message_type: 'committed_transcript_with_timestamps', text: 'hi', words: [{ start: '1.2' }, 'junk'] },
      {
        type: 'committed',
        text: 'hi',
        words: [
          { text: '', start: 0, end: 0, type: 'word', speakerId: null },
          { text: '', start: 0, end: 0, type: 'word', speakerId: null },
        ],
        languageCode: null,
      },
    ],
    [
      { message_type: 'committed_transcript_with_timestamps', text: 'hi', words: 'none' },
      { type: 'committed', text: 'hi', words: [], languageCode: null },
    ],
    [
      { message_type: 'error', error: 'Bad audio' },
      { type: 'error', message: 'Bad audio' },
    ],
    [{ message_type: 'error' }, { type: 'error', message: 'error' }],
    [
      { message_type: 'auth_error', error: 'Token used' },
      { type: 'error', message: 'Token used' },
    ],
    [{ message_type: 'quota_exceeded' }, { type: 'error', message: 'quota_exceeded' }],
    [
      { message_type: 'rate_limited', error: 42 },
      { type: 'error', message: 'rate_limited' },
    ],
    [{ message_type: 'session_time_limit_exceeded' }, { type: 'error', message: 'session_time_limit_exceeded' }],
    [{ message_type: 'something_new', text: 'x' }, null],
    [{ text: 'no type' }, null],
  ])('%o', (frame, event) => {
    expect(scribeEventFromFrame(JSON.stringify(frame))).toEqual(event)
  })

  it.each(['not json', '[1,2]', 'null', '"text"'])('%s is refused', (frame) => {
    expect(() => scribeEventFromFrame(frame)).toThrow()
  })
})
