import type { Logger } from '../logger'

/** The error answer's body as JSON, or null when it is empty or not JSON. */
export async function readErrorBody(response: Response, log: Logger, failure: string): Promise<unknown> {
  let text: string
  try {
    text = await response.text()
  } catch (error) {
    log.warn(failure, error)
    return null
  }
  if (text === '') return null
  try {
    return JSON.parse(text) as unknown
  } catch (error) {
    log.warn(failure, error)
    return null
  }
}
