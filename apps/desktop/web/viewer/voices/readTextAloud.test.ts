import { toast } from 'sonner'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { i18nInstance } from '../../i18n'
import { readTextAloud } from './readTextAloud'
import type { ReadAloudPlayerState } from './useReadAloudPlayer'

function player(started: boolean) {
  const request = vi.fn(async (fetchUrl: () => Promise<string>) => {
    await fetchUrl()
    return started
  })
  return { request } as unknown as ReadAloudPlayerState & { request: typeof request }
}

const t = i18nInstance.t.bind(i18nInstance)
afterEach(() => vi.restoreAllMocks())

describe('reading text aloud', () => {
  it('sends 5,000 characters trimmed as a data URL of MP3, and refuses 5,001 with a toast', async () => {
    const error = vi.spyOn(toast, 'error')
    const onReadAloud = vi.fn(async () => ({ audioBase64: 'SUQz' }))
    const ok = player(true)
    readTextAloud(`  ${'a'.repeat(5000)}\n`, 'Reading selection', { onReadAloud, player: ok, voiceName: 'Sarah', t })
    await vi.waitFor(() => expect(onReadAloud).toHaveBeenCalledWith('a'.repeat(5000)))
    expect(ok.request).toHaveBeenCalledWith(expect.any(Function), 'Reading selection', 'Sarah')
    expect(await ok.request.mock.calls[0]![0]()).toBe('data:audio/mpeg;base64,SUQz')

    onReadAloud.mockClear()
    readTextAloud('a'.repeat(5001), 'Reading selection', { onReadAloud, player: ok, voiceName: null, t })
    expect(error).toHaveBeenCalledWith('That is too long to read aloud (max 5000 characters). Try selecting less.')
    readTextAloud('   ', 'Reading notes', { onReadAloud, player: ok, voiceName: null, t })
    expect(error).toHaveBeenCalledWith('No notes to read yet.')
    expect(onReadAloud).not.toHaveBeenCalled()
  })

  it('says the request failed when the player could not play it', async () => {
    const error = vi.spyOn(toast, 'error')
    readTextAloud('Hello', 'Reading notes', {
      onReadAloud: async () => ({ audioBase64: '' }),
      player: player(false),
      voiceName: null,
      t,
    })
    await vi.waitFor(() => expect(error).toHaveBeenCalledWith('AI request failed. Please try again.'))
  })
})
