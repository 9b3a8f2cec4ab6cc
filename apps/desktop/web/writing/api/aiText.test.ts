import { afterEach, describe, expect, it, vi } from 'vitest'
import { signInNewAccount, withLocalServer, type LocalServer } from '../../test/localServer'
import { defineText, proofreadText, requestAiText, rewriteText, simplifyText } from './aiText'
import type { RewriteTone } from '../../core/records'

describe('writing tools against the local server', () => {
  let server: LocalServer
  withLocalServer((started) => (server = started))

  it('streams a proofread text and corrects both words', async () => {
    await signInNewAccount(server)
    const partials: string[] = []
    const result = await proofreadText('Teh recieved', (text) => partials.push(text))
    expect(result).toEqual({ correctedText: 'The received' })
    expect(partials.at(-1)).toBe('The received')
  })

  it('joins a character split across chunks before handing the text on', async () => {
    await signInNewAccount(server)
    // The server cuts its pieces by bytes: the cat's four bytes straddle a cut.
    const text = `${'teh mat, '.repeat(8)}\u{1F408} ${'recieved, '.repeat(8)}`
    const partials: string[] = []
    const result = await proofreadText(text, (partial) => partials.push(partial))
    expect(result.correctedText).toBe(`The mat, ${'the mat, '.repeat(7)}\u{1F408} ${'received, '.repeat(8)}`)
    for (const partial of partials) expect(partial).not.toContain('\uFFFD')
    expect(partials.length).toBeGreaterThan(1)
  })

  it('stops reading when the request is aborted', async () => {
    await signInNewAccount(server)
    const controller = new AbortController()
    const partials: string[] = []
    const running = rewriteText(
      'The committee met on Monday to discuss the budget. '.repeat(60),
      'longer',
      (text) => {
        partials.push(text)
        controller.abort()
      },
      controller.signal,
    )
    await expect(running).rejects.toMatchObject({ name: 'AbortError' })
    expect(partials).toHaveLength(1)
  })

  it('defines "energy" from the dictionary', async () => {
    await signInNewAccount(server)
    const result = await defineText('energy')
    expect(result.input).toBe('energy')
    expect(result.type).toBe('noun')
    expect(result.definitions['1']).toMatch(/capacity of a physical system to do work/)
  })

  it('answers unstreamed calls from the envelope', async () => {
    await signInNewAccount(server)
    const simplified = await simplifyText('In order to pass, study.')
    expect(simplified).toEqual({ simplifiedText: 'To pass, study.' })
    const rewritten = await rewriteText('We do not know.', 'casual')
    expect(rewritten).toEqual({ rewrittenText: "We don't know." })
  })
})

describe('requestAiText', () => {
  afterEach(() => vi.unstubAllGlobals())

  it('names the missing field of an unstreamed answer', async () => {
    vi.stubGlobal(
      'fetch',
      vi.fn(async () => Response.json({ status: 'success', data: {} })),
    )
    await expect(requestAiText('/self/openai/simplify', 'x', 'simplified_text')).rejects.toThrow(
      'AI response is missing the "simplified_text" field',
    )
  })

  it('sends nothing for a tone outside the five', async () => {
    const fetch = vi.fn()
    vi.stubGlobal('fetch', fetch)
    await expect(rewriteText('x', 'shout' as RewriteTone)).rejects.toThrow()
    expect(fetch).not.toHaveBeenCalled()
  })
})
