import { mkdir } from 'node:fs/promises'
import { join } from 'node:path'
import { fileURLToPath } from 'node:url'

/** apps/desktop/web/test-results/: screenshots and other files a journey leaves for people. */
export const testResultsDir = fileURLToPath(new URL('../../test-results/', import.meta.url))

export async function artefactPath(journey, fileName) {
  const folder = join(testResultsDir, journey)
  await mkdir(folder, { recursive: true })
  return join(folder, fileName)
}
