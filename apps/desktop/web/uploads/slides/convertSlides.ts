import { apiPostBlob } from '../../core/http'
import { createLogger } from '../../core/logger'
import { isPdfFileName, isSlideFile } from './slideFiles'

const log = createLogger('Slides')

/**
 * An object URL of a PDF to show: a PDF as it is, an office document converted by the
 * server. The caller releases the URL.
 */
export async function convertSlides(file: File): Promise<string> {
  if (!isSlideFile(file.name)) throw new Error(`Unsupported slide file type: ${file.name}`)
  if (isPdfFileName(file.name)) return URL.createObjectURL(file)
  log.info(`Converting "${file.name}" (${file.size} bytes) to PDF on the server`)
  const pdf = await apiPostBlob(
    `/self/slides/convert?fileName=${encodeURIComponent(file.name)}`,
    file,
    'application/octet-stream',
  )
  return URL.createObjectURL(pdf)
}
