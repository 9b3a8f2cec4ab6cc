import Image from '@tiptap/extension-image'
import { ReactNodeViewRenderer } from '@tiptap/react'
import { ImageNodeView } from './ImageNodeView'
import { isAllowedImageSource } from './imageSources'

/**
 * The note's image: block-level, `alt` empty by default, embedded data allowed. Only
 * allowed sources are read from pasted HTML or drawn from a shared document.
 */
export const NoteImage = Image.extend({
  addAttributes() {
    return {
      ...this.parent?.(),
      src: {
        default: null,
        parseHTML: (element: HTMLElement) => element.getAttribute('src'),
        renderHTML: (attributes: Record<string, unknown>) =>
          isAllowedImageSource(attributes.src) ? { src: attributes.src } : {},
      },
      alt: {
        default: '',
        parseHTML: (element: HTMLElement) => element.getAttribute('alt') ?? '',
      },
    }
  },

  parseHTML() {
    return [
      {
        tag: 'img[src]',
        getAttrs: (element: HTMLElement) => (isAllowedImageSource(element.getAttribute('src')) ? null : false),
      },
    ]
  },

  addNodeView() {
    return ReactNodeViewRenderer(ImageNodeView)
  },
}).configure({ inline: false, allowBase64: true })
