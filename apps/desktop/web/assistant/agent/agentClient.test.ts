import { describe, expect, it } from 'vitest'
import { pcm16Base64 } from '../../captions'
import { agentConversationUrl, decodePcm16 } from './agentClient'

describe('the agent client', () => {
  it.each([
    ['http://127.0.0.1:8787', 'flite-awb', 'ws://127.0.0.1:8787/v1/agent/conversation?token=t%2B1&voice_id=flite-awb'],
    ['https://api.example.com/', undefined, 'wss://api.example.com/v1/agent/conversation?token=t%2B1'],
  ])('addresses the socket for %s with the voice %s', (base, voiceId, url) => {
    expect(agentConversationUrl(base, 't+1', voiceId)).toBe(url)
  })

  it('reads back the PCM the microphone sends, sign and extremes included', () => {
    const samples = new Float32Array([0, 0.5, -0.5, 1, -1, 0.25])
    const decoded = decodePcm16(pcm16Base64(samples))
    expect(decoded).toHaveLength(samples.length)
    samples.forEach((sample, index) => expect(decoded[index]).toBeCloseTo(sample, 3))
  })
})
