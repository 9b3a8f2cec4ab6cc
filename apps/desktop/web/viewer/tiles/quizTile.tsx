import { toast } from 'sonner'
import { escapeHtml } from '../../writing'
import type { TileParts } from '../panels/SessionMosaic'
import { QuizPanel } from '../quiz'
import type { TileContext } from './tileContext'

export function quizTile({ props, t, notesAvailable, insertWhenApplied }: TileContext): TileParts {
  return {
    content: (
      <QuizPanel
        questions={props.session.quiz ?? []}
        onAddToNotes={
          notesAvailable
            ? (item) =>
                void insertWhenApplied(
                  `<p><strong>${escapeHtml(item.question)}</strong></p><p>${escapeHtml(item.answer)}</p>`,
                ).then((applied) => applied && toast.success(t('session.quizAddedToNotes')))
            : undefined
        }
      />
    ),
  }
}
