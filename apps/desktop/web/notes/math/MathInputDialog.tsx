import { useEffect, useRef, useState, type KeyboardEvent } from 'react'
import { useTranslation } from 'react-i18next'
import katex from 'katex'
import { SigmaIcon } from 'lucide-react'
import { createLogger } from '../../core/logger'
import { FormDialog, Label, Textarea } from '../../ui'
import { katexOptions, mathPreviewDelayMs, type MathKind } from './mathematics'

const log = createLogger('MathInputDialog')

export interface MathInputDialogProps {
  open: boolean
  mode: 'insert' | 'edit'
  kind: MathKind
  initialLatex: string
  onOpenChange: (open: boolean) => void
  onSubmit: (latex: string) => void
}

/** A LaTeX field with a KaTeX preview that follows the typing after a short pause. */
export function MathInputDialog({ open, mode, kind, initialLatex, onOpenChange, onSubmit }: MathInputDialogProps) {
  const { t } = useTranslation()
  const [text, setText] = useState(initialLatex)
  const preview = useRef<HTMLDivElement>(null)
  const source = text.trim()

  useEffect(() => {
    const timer = setTimeout(() => {
      const box = preview.current
      if (!box) return
      if (source === '') {
        box.replaceChildren()
        return
      }
      try {
        katex.render(source, box, { ...katexOptions, displayMode: kind === 'block' })
      } catch (error) {
        log.warn('KaTeX preview render failed', error)
        box.textContent = source
      }
    }, mathPreviewDelayMs)
    return () => clearTimeout(timer)
  }, [source, kind])

  const submit = () => {
    if (source !== '') onSubmit(source)
  }
  const submitOnModifierEnter = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || !(event.ctrlKey || event.metaKey)) return
    event.preventDefault()
    submit()
  }

  return (
    <FormDialog
      open={open}
      onOpenChange={onOpenChange}
      icon={SigmaIcon}
      title={mode === 'edit' ? t('editor.editMath') : t('editor.insertMath')}
      description={t('editor.mathDialogDescription')}
      submitLabel={mode === 'edit' ? t('common.save') : t('editor.insertMath')}
      cancelLabel={t('common.cancel')}
      submitDisabled={source === ''}
      onSubmit={(event) => {
        event.preventDefault()
        submit()
      }}
    >
      <div className="flex flex-col gap-2">
        <Label htmlFor="math-latex-input">{t('editor.mathLatexLabel')}</Label>
        <Textarea
          id="math-latex-input"
          rows={3}
          autoFocus
          className="resize-none font-mono"
          placeholder={t('editor.mathLatexPlaceholder')}
          value={text}
          onChange={(event) => setText(event.target.value)}
          onKeyDown={submitOnModifierEnter}
        />
      </div>
      <div className="flex flex-col gap-2">
        <span className="text-sm text-muted-foreground">{t('editor.mathPreviewLabel')}</span>
        <div
          ref={preview}
          aria-live="polite"
          data-testid="math-preview"
          className="flex min-h-10 items-center justify-center overflow-x-auto rounded-md border border-border p-2"
        />
      </div>
    </FormDialog>
  )
}
