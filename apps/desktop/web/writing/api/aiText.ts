import { apiJson, apiStream } from '../../core/http'
import { AiTextResponse, checkRecord, RewriteTone } from '../../core/records'

/** The define answer as the server sends it (not checked). */
export interface DefineResult {
  input: string
  phonetics: string
  type: string
  definitions: Partial<Record<'1' | '2' | '3', string>>
}

export type OnText = (text: string) => void

/**
 * One AI text call: streamed (plain text, the whole text so far to `onText`) when `onText`
 * is given, otherwise the named field of the enveloped answer.
 */
export async function requestAiText(
  path: string,
  text: string,
  field: string,
  onText?: OnText,
  signal?: AbortSignal,
): Promise<string> {
  if (onText) return apiStream(`${path}?stream=true`, { text }, onText, { signal })
  const answer = checkRecord(AiTextResponse, await apiJson(path, { method: 'POST', body: { text }, signal }))
  const value = answer.data[field]
  if (value === undefined) throw new Error(`AI response is missing the "${field}" field`)
  return value
}

export async function simplifyText(
  text: string,
  onText?: OnText,
  signal?: AbortSignal,
): Promise<{ simplifiedText: string }> {
  return { simplifiedText: await requestAiText('/self/openai/simplify', text, 'simplified_text', onText, signal) }
}

export async function defineText(text: string, signal?: AbortSignal): Promise<DefineResult> {
  const answer = await apiJson<{ data: DefineResult }>('/self/openai/define', {
    method: 'POST',
    body: { text },
    signal,
  })
  return answer?.data as DefineResult
}

export async function rewriteText(
  text: string,
  tone: RewriteTone,
  onText?: OnText,
  signal?: AbortSignal,
): Promise<{ rewrittenText: string }> {
  // A tone from outside the five never reaches the server.
  const checked = RewriteTone.parse(tone)
  return { rewrittenText: await requestAiText(`/self/openai/${checked}`, text, 'rewritten_text', onText, signal) }
}

export async function proofreadText(
  text: string,
  onText?: OnText,
  signal?: AbortSignal,
): Promise<{ correctedText: string }> {
  return { correctedText: await requestAiText('/self/openai/proofread', text, 'corrected_text', onText, signal) }
}
