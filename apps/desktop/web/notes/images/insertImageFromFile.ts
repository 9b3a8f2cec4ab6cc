import type { Editor } from '@tiptap/core'
import { toast } from 'sonner'
import { i18nInstance } from '../../i18n'
import { createLogger } from '../../core/logger'
import { convertHeicToJpeg, isHeicFile } from '../../uploads'
import { noteImageTypes } from './imageSources'

const log = createLogger('NoteEditor')

export const imagePickerAccept = 'image/*,.heic,.heif'

function readAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader()
    reader.onload = () => resolve(String(reader.result))
    reader.onerror = () => reject(reader.error ?? new Error('The file could not be read'))
    reader.readAsDataURL(file)
  })
}

/** A picture of another type is redrawn as PNG, so the note only ever embeds the types it may hold. */
async function asNoteImage(file: File): Promise<Blob> {
  if (noteImageTypes.includes(file.type)) return file
  const bitmap = await createImageBitmap(file)
  const canvas = document.createElement('canvas')
  canvas.width = bitmap.width
  canvas.height = bitmap.height
  canvas.getContext('2d')?.drawImage(bitmap, 0, 0)
  bitmap.close()
  return new Promise((resolve, reject) =>
    canvas.toBlob(
      (blob) => (blob ? resolve(blob) : reject(new Error('The picture could not be redrawn'))),
      'image/png',
    ),
  )
}

/** Embeds a picked picture at the selection; HEIC photos become JPEG first. Nothing for no file. */
export async function insertImageFromFile(editor: Editor, file: File | undefined): Promise<void> {
  if (!file) return
  let picture = file
  if (isHeicFile(file)) {
    const converting = toast.loading(i18nInstance.t('toast.convertingPhoto'))
    try {
      picture = await convertHeicToJpeg(file)
    } catch {
      toast.error(i18nInstance.t('toast.heicConversionFailed'))
      return
    } finally {
      toast.dismiss(converting)
    }
  }
  let src: string
  try {
    src = await readAsDataUrl(await asNoteImage(picture))
  } catch (error) {
    log.warn('The picked image could not be embedded', error)
    toast.error(i18nInstance.t('toast.imageInsertFailed'))
    return
  }
  editor.chain().focus().setImage({ src }).run()
}

/** Opens the file picker for one picture. */
export function pickImage(onPicked: (file: File | undefined) => void): void {
  const input = document.createElement('input')
  input.type = 'file'
  input.accept = imagePickerAccept
  input.addEventListener('change', () => onPicked(input.files?.[0]))
  input.click()
}
