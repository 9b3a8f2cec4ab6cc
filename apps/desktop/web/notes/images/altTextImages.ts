import type { Editor } from '@tiptap/core'
import type { Node as ProseMirrorNode } from '@tiptap/pm/model'

/** One image of a note as the description gallery lists it. */
export interface AltTextImage {
  src: string
  alt: string
  pos: number
}

export const maxAltTextLength = 250
export const altTextCaptionLength = 150

/** Every image of the document, in document order. */
export function listAltTextImages(doc: ProseMirrorNode): AltTextImage[] {
  const images: AltTextImage[] = []
  doc.descendants((node, pos) => {
    if (node.type.name !== 'image') return true
    const src: unknown = node.attrs.src
    const alt: unknown = node.attrs.alt
    images.push({ src: typeof src === 'string' ? src : '', alt: typeof alt === 'string' ? alt : '', pos })
    return false
  })
  return images
}

/** Where the gallery opens: the image at `pos`, else the first without a description, else the first. */
export function altTextStartIndex(images: readonly AltTextImage[], pos: number): number {
  const atPos = images.findIndex((image) => image.pos === pos)
  if (atPos !== -1) return atPos
  const firstEmpty = images.findIndex((image) => image.alt.trim() === '')
  return firstEmpty === -1 ? 0 : firstEmpty
}

/**
 * Writes the gallery's descriptions back in one transaction: the n-th saved entry goes to
 * the n-th image, and only while that image still has the same source.
 */
export function applyAltTexts(editor: Editor, saved: readonly AltTextImage[]): void {
  const { tr } = editor.state
  let index = 0
  editor.state.doc.descendants((node, pos) => {
    if (node.type.name !== 'image') return true
    const entry = saved[index]
    index += 1
    if (entry && entry.src === node.attrs.src) tr.setNodeMarkup(pos, undefined, { ...node.attrs, alt: entry.alt })
    return false
  })
  editor.view.dispatch(tr)
}

/** The submission check: how many images have no description (missing or blank). */
export function countImagesWithoutAltText(editor: Editor | null): number {
  if (!editor) return 0
  return listAltTextImages(editor.state.doc).filter((image) => image.alt.trim() === '').length
}
