import { createLogger } from '../../core/logger'

const log = createLogger('heic')

export const heicJpegQuality = 0.92

const heicTypes = ['image/heic', 'image/heif', 'image/heic-sequence', 'image/heif-sequence']
const heicEnding = /\.hei[cf]$/i

export function isHeicFile(file: File): boolean {
  return heicTypes.includes(file.type) || heicEnding.test(file.name)
}

/** A JPEG of an iPhone photo; any other file comes back unchanged. */
export async function convertHeicToJpeg(file: File): Promise<File> {
  if (!isHeicFile(file)) return file
  try {
    // The decoder is large: it loads on the first photo that needs it.
    const { heicTo } = await import('heic-to')
    const jpeg = await heicTo({ blob: file, type: 'image/jpeg', quality: heicJpegQuality })
    return new File([jpeg], file.name.replace(heicEnding, '.jpg'), {
      type: 'image/jpeg',
      lastModified: file.lastModified,
    })
  } catch (error) {
    log.warn('HEIC conversion failed', error)
    throw error
  }
}
