import { z } from 'zod'
import { invoke, listen } from '../core/host'

export interface UpdateCheckResult {
  available: boolean
  version?: string
  body?: string
}

export const progressEvent = 'updater://download-progress'

const HostUpdate = z.object({ version: z.string(), body: z.string().nullish(), rid: z.number() }).nullable()

const DownloadEvent = z.discriminatedUnion('event', [
  z.object({ event: z.literal('Started'), data: z.object({ contentLength: z.number().nullish() }) }),
  z.object({ event: z.literal('Progress'), data: z.object({ chunkLength: z.number() }) }),
  z.object({ event: z.literal('Finished') }),
])

async function findUpdate() {
  return HostUpdate.parse(await invoke('plugin:updater|check'))
}

/** Whether the host offers a newer version; never fails. */
export async function checkForUpdate(): Promise<UpdateCheckResult> {
  try {
    const update = await findUpdate()
    if (!update) return { available: false }
    return update.body
      ? { available: true, version: update.version, body: update.body }
      : { available: true, version: update.version }
  } catch (error) {
    // Straight to the console, so it shows whatever the log threshold.
    console.warn('Update check failed:', error)
    return { available: false }
  }
}

export type ProgressCallback = (downloaded: number, total: number | null) => void

/** Downloads and installs the update, then asks the host to restart. */
export async function downloadAndInstallUpdate(onProgress?: ProgressCallback): Promise<void> {
  const update = await findUpdate()
  if (!update) return
  let downloaded = 0
  let total: number | null = null
  const stop = await listen<unknown>(progressEvent, (event) => {
    const parsed = DownloadEvent.safeParse(event.payload)
    if (!parsed.success) return
    const progress = parsed.data
    if (progress.event === 'Started') total = progress.data.contentLength ?? null
    else if (progress.event === 'Progress') {
      downloaded += progress.data.chunkLength
      onProgress?.(downloaded, total)
    }
  })
  try {
    await invoke('plugin:updater|download_and_install', { rid: update.rid })
  } finally {
    stop()
  }
  await invoke('plugin:process|restart')
}

/** Whole percent of the download, or null while its size is unknown. */
export function progressPercent(downloaded: number, total: number | null): number | null {
  if (total === null || total <= 0) return null
  return Math.round((downloaded / total) * 100)
}
