import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { NodeViewWrapper, useEditorState, type NodeViewProps } from '@tiptap/react'
import { useAltTextContext } from './AltTextContext'
import { altTextCaptionLength } from './altTextImages'
import { isAllowedImageSource } from './imageSources'

/** An image of the note: dragged by its whole block, with its description below it. */
export function ImageNodeView({ node, editor, getPos }: NodeViewProps) {
  const { t } = useTranslation()
  const altText = useAltTextContext()
  const editable = useEditorState({ editor, selector: ({ editor: current }) => current.isEditable })
  const [expanded, setExpanded] = useState(false)
  const src: unknown = node.attrs.src
  const alt = typeof node.attrs.alt === 'string' ? node.attrs.alt : ''
  const long = alt.length > altTextCaptionLength

  return (
    <NodeViewWrapper className="my-2" data-drag-handle="">
      <div className="group relative inline-block max-w-full">
        <img
          src={isAllowedImageSource(src) ? src : undefined}
          alt={alt}
          draggable={false}
          className="max-w-full rounded-lg"
        />
        {editable && altText && (
          <button
            type="button"
            aria-label={t('editor.altText.addAltText')}
            className="absolute right-2 bottom-2 rounded bg-black/80 px-1.5 py-0.5 text-xs font-bold text-white opacity-0 transition-opacity group-hover:opacity-100 focus-visible:opacity-100"
            onMouseDown={(event) => event.stopPropagation()}
            onClick={(event) => {
              event.preventDefault()
              event.stopPropagation()
              const pos = getPos()
              altText.openAltTextModal(typeof src === 'string' ? src : '', typeof pos === 'number' ? pos : -1)
            }}
          >
            {t('editor.altText.altBadge')}
          </button>
        )}
      </div>
      {alt !== '' && (
        <p className="text-[11px] text-muted-foreground" data-testid="alt-caption">
          {t('editor.altText.altLabel')} {long && !expanded ? alt.slice(0, altTextCaptionLength) : alt}
          {long && !expanded && '... '}
          {long && (
            <button
              type="button"
              className="underline"
              aria-expanded={expanded}
              onClick={(event) => {
                event.stopPropagation()
                setExpanded((open) => !open)
              }}
            >
              {expanded ? t('common.showLess') : t('editor.altText.readMore')}
            </button>
          )}
        </p>
      )}
    </NodeViewWrapper>
  )
}
