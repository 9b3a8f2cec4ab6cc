import { invoke } from '../commands'

/** Hands the URL to the system's default handler. */
export async function openWithSystem(url: string): Promise<void> {
  await invoke('plugin:opener|open_url', { url })
}
