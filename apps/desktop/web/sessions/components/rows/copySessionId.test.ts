import { toast } from 'sonner'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { setLogThreshold } from '../../../core/logger'
import { copySessionId } from './copySessionId'

afterEach(() => vi.restoreAllMocks())

describe('copySessionId', () => {
  it.each([
    ['accepted', () => Promise.resolve(), 'success', 'Session ID copied to clipboard'],
    [
      'refused',
      () => Promise.reject(new DOMException('denied', 'NotAllowedError')),
      'error',
      'Could not copy the session ID.',
    ],
  ] as const)('says what happened when the clipboard %s the id', async (_, writeText, kind, text) => {
    setLogThreshold('silent')
    const write = vi.fn(writeText)
    Object.defineProperty(navigator, 'clipboard', { value: { writeText: write }, configurable: true })
    const success = vi.spyOn(toast, 'success')
    const error = vi.spyOn(toast, 'error')
    await copySessionId('s-42')
    expect(write).toHaveBeenCalledWith('s-42')
    expect((kind === 'success' ? success : error).mock.calls).toEqual([[text]])
    expect((kind === 'success' ? error : success).mock.calls).toEqual([])
  })
})
