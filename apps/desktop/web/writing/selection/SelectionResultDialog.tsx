import {
  CheckIcon,
  CopyIcon,
  LoaderCircleIcon,
  NotebookPenIcon,
  RefreshCwIcon,
  SearchIcon,
  SparklesIcon,
} from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { Button, Dialog, DialogContent, DialogTitle } from '../../ui'
import type { DefineResult } from '../api/aiText'
import { presentDefinitions } from './selectionRules'

export type SelectionResult =
  { type: 'define'; data: DefineResult } | { type: 'simplify'; data: { simplifiedText: string } }

export interface SelectionResultDialogProps {
  open: boolean
  loading: boolean
  streaming: boolean
  result: SelectionResult | null
  onClose: () => void
  onRegenerate: () => void
  onCopy: (text: string) => void
  onCopyDefinition: (result: DefineResult) => void
  onAddDefinition?: (result: DefineResult) => void
  onAccept?: (text: string) => void
}

/** The define and simplify results, with their actions. */
export function SelectionResultDialog({
  open,
  loading,
  streaming,
  result,
  onClose,
  onRegenerate,
  onCopy,
  onCopyDefinition,
  onAddDefinition,
  onAccept,
}: SelectionResultDialogProps) {
  const { t } = useTranslation()
  let body
  if (loading || result === null) {
    body = (
      <>
        <DialogTitle className="flex items-center gap-2">
          <SparklesIcon className="size-4" aria-hidden />
          {t('aiTools.processing')}
        </DialogTitle>
        <div role="status" aria-live="polite" className="flex justify-center py-6">
          <LoaderCircleIcon className="size-8 animate-spin" aria-hidden />
          <span className="sr-only">{t('aiTools.processing')}</span>
        </div>
      </>
    )
  } else if (result.type === 'define') {
    const definition = result.data
    body = (
      <>
        <DialogTitle className="flex items-center gap-2">
          <SearchIcon className="size-4" aria-hidden />
          {t('aiTools.define')}
        </DialogTitle>
        <p>
          <span className="text-lg font-bold">{definition.input}</span>{' '}
          <span className="text-sm italic text-muted-foreground">{definition.phonetics}</span>
        </p>
        <p className="text-sm text-primary">{definition.type}</p>
        <ol className="list-decimal space-y-1 pl-5 text-sm">
          {presentDefinitions(definition).map((text) => (
            <li key={text}>{text}</li>
          ))}
        </ol>
        <div className="flex gap-2">
          <Button size="sm" variant="outline" onClick={onRegenerate}>
            <RefreshCwIcon aria-hidden />
            {t('aiTools.regenerate')}
          </Button>
          <Button
            size="icon-sm"
            variant="ghost"
            aria-label={t('session.copyBookmarkText')}
            onClick={() => onCopyDefinition(definition)}
          >
            <CopyIcon aria-hidden />
          </Button>
          {onAddDefinition && (
            <Button
              size="icon-sm"
              variant="ghost"
              aria-label={t('session.addToNotes')}
              onClick={() => onAddDefinition(definition)}
            >
              <NotebookPenIcon aria-hidden />
            </Button>
          )}
        </div>
      </>
    )
  } else {
    const text = result.data.simplifiedText
    body = (
      <>
        <DialogTitle className="flex items-center gap-2">
          <SparklesIcon className="size-4" aria-hidden />
          {t('aiTools.simplify')}
        </DialogTitle>
        <p className="whitespace-pre-wrap text-sm">{text}</p>
        <span role="status" className="sr-only">
          {t(streaming ? 'aiTools.processing' : 'aiTools.resultReady')}
        </span>
        {!streaming && (
          <div className="flex gap-2">
            <Button size="sm" variant="outline" onClick={onRegenerate}>
              <RefreshCwIcon aria-hidden />
              {t('aiTools.regenerate')}
            </Button>
            <Button
              size="icon-sm"
              variant="ghost"
              aria-label={t('session.copyBookmarkText')}
              onClick={() => onCopy(text)}
            >
              <CopyIcon aria-hidden />
            </Button>
            {onAccept && (
              <Button size="sm" onClick={() => onAccept(text)}>
                <CheckIcon aria-hidden />
                {t('aiTools.accept')}
              </Button>
            )}
          </div>
        )}
      </>
    )
  }
  return (
    <Dialog open={open} onOpenChange={(next) => !next && onClose()}>
      <DialogContent showCloseButton aria-describedby={undefined} className="max-w-md gap-3" data-selection-result="">
        {body}
      </DialogContent>
    </Dialog>
  )
}
